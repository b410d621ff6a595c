#pragma once
// The logo panel's animation (the original's AVI resource "AnimeZUV"), our own drawing.
class QMovie;
class QObject;

// A new movie over the built-in animation, owned by the given object; not started.
QMovie* CriaAnimacaoLogo(QObject* dono);
