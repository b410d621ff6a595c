#pragma once
// The row of buttons of the SiTef library's dialogs: "F4 - &Ok", "&Cancelar" (closes
// cancelled) and "&Voltar" (closes with kVoltarSiTef, one step back in the library's
// dialogue). The Ok button's action is the dialog's own.
class QDialog;
class QHBoxLayout;
class QPushButton;

constexpr int kVoltarSiTef = 4;

struct BotoesSiTef {
    QPushButton* ok;
    QPushButton* cancela;
    QPushButton* volta;
    QHBoxLayout* linha;
};

BotoesSiTef NovosBotoesSiTef(QDialog* dialogo);
