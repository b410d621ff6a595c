#pragma once
// A small dialog sized by its controls can be narrower than its caption, and the window
// manager then shows the caption cut in the title bar ("Cance…e Item").
class QWidget;

// Keeps the window at least as wide as its caption in the title bar's bold type, with the
// room the frame takes beside it for the window's icon and buttons. Call after the title
// is set.
void MantemTituloInteiro(QWidget* janela);
