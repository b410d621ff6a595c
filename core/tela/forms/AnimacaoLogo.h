#pragma once
// The logo panel's animation (the "AnimeZUV" resource), drawn in code.
class QMovie;
class QObject;

// A new movie over the built-in animation, owned by the given object; not started.
QMovie* CriaAnimacaoLogo(QObject* dono);
