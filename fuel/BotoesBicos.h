#pragma once
// How the waiting room shows its nozzles: the rows of buttons, their names, captions and
// hints, the picture each status letter chooses and the colour of each frame. The form
// only copies these onto its widgets.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

class TBico;
class TColBicos;

namespace BotoesBicos {

constexpr int kBicosPorLinha = 6;
constexpr int kLarguraBotao = 170;
constexpr int kAlturaBotao = 70;
// Frames as 0xRRGGBB: green with pending fuellings, else the panels' own grey.
constexpr unsigned kMolduraPendente = 0x008000;
constexpr unsigned kMolduraNeutra = 0xE0E1E4;
// A shorter interval would query every nozzle without pause.
constexpr int kIntervaloMinimoMs = 500;

// The six pictures, in the order of the legend (1 to 6).
enum Glifo { glFalha = 1, glLivre, glBloqueado, glAbastecendo, glSolicitaLiberacao, glConcluido };

// The nozzles in ascending nozzle number (characters 4-5 of the code), in rows of six; the
// last row holds the remainder. No list gives no row.
std::vector<std::vector<const TBico*>> Linhas(const TColBicos* bicos);

// "btnBico", "lblBico" and "pnlBico" carry the code without its "/"; a row is "panel" and
// its number in three digits, from 1.
QString NomeBotao(const QString& codBico);
QString NomeMoldura(const QString& codBico);
QString NomePainel(const QString& codBico);
QString NomeLinha(int linha);
// The stored code back from a button's name (its characters 8-11, "/" after the second).
QString CodBicoDoBotao(const QString& nomeBotao);

// Whether a line of the caption fits the button as it is now.
using CabeNaLinha = std::function<bool(const QString&)>;
// The description in at most `linhas` lines that each fit, broken only between words: a
// name cut inside a word reads as another fuel ("S1" and "0" apart). What does not fit is
// cut where it stops and ends in "…", so the shortening shows.
QStringList QuebraEntrePalavras(const QString& texto, int linhas, const CabeNaLinha& cabe);
// "BICO nn", then the description in two such lines.
QString Legenda(const QString& codBico, const QString& descricao, const CabeNaLinha& cabe);
// Tank code, tank description, nozzle code and description joined by "¨§¨".
QString Dica(const TBico& bico);
QStringList PartesDica(const QString& dica);

// Without the pumps' status the picture tells only whether fuellings wait; with it, the
// first letter of the status chooses.
Glifo GlifoDoBico(bool visualizaStatus, bool temPendentes, const QString& status);
QString LegendaGlifo(Glifo glifo);
unsigned Moldura(bool temPendentes);

int IntervaloAtualizacao(int tempoAtualizaStatus);

// "Turno: " + code and description in lower case + two blanks + the date; the shift text
// holds the code in characters 41-42 and the description in 43-62.
QString TextoTurno(const QString& turnoAtual, const QDate& hoje);

} // namespace BotoesBicos
