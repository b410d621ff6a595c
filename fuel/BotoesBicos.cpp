/*
 * Computes what the nozzle buttons show, without touching a widget. Nozzles are sorted and cut
 * into rows, and widget names are derived from the nozzle code so that a clicked button's name
 * leads back to it. Captions are fitted through a callback that measures each line, while pictures
 * and frame colours follow from the pump status and the pending fuellings.
 */
#include "fuel/BotoesBicos.h"

#include "core/registros/TextoTurno.h"
#include "core/registros/classBico.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace BotoesBicos {

namespace {

// Dica joins with this and PartesDica splits on it, so both must keep using the same text.
const QString kSeparadorDica = QStringLiteral("¨§¨");

QString SemBarra(const QString& codBico)
{
    return QString(codBico).remove(QLatin1Char('/'));
}

QString NumeroBico(const QString& codBico)
{
    return codBico.mid(3, 2);
}

} // namespace

// The rows point into `bicos` and own nothing, so they are valid only while that list lives.
// Fourteen nozzles give rows of 6, 6 and 2.
std::vector<std::vector<const TBico*>> Linhas(const TColBicos* bicos)
{
    std::vector<const TBico*> ordem;
    if (bicos)
        for (const auto& b : *bicos)
            ordem.push_back(b.get());
    // Numbers are compared as text, which matches numeric order because both have two digits. The
    // stable sort keeps nozzles with equal numbers in list order.
    std::stable_sort(ordem.begin(), ordem.end(), [](const TBico* a, const TBico* b) {
        return NumeroBico(a->GetCodBico()) < NumeroBico(b->GetCodBico());
    });
    std::vector<std::vector<const TBico*>> linhas;
    for (size_t i = 0; i < ordem.size(); ++i) {
        if (i % kBicosPorLinha == 0)
            linhas.emplace_back();
        linhas.back().push_back(ordem[i]);
    }
    return linhas;
}

QString NomeBotao(const QString& codBico)
{
    return QStringLiteral("btnBico") + SemBarra(codBico);
}

QString NomeMoldura(const QString& codBico)
{
    return QStringLiteral("lblBico") + SemBarra(codBico);
}

QString NomePainel(const QString& codBico)
{
    return QStringLiteral("pnlBico") + SemBarra(codBico);
}

QString NomeLinha(int linha)
{
    return QStringLiteral("panel") + QStringLiteral("%1").arg(linha, 3, 10, QLatin1Char('0'));
}

// Relies on the seven-letter prefix of NomeBotao: "btnBico0105" gives "0105" and then "01/05". A
// prefix of another length would break this.
QString CodBicoDoBotao(const QString& nomeBotao)
{
    const QString codigo = nomeBotao.mid(7, 4);
    return codigo.left(2) + QLatin1Char('/') + codigo.mid(2);
}

// Fills each line greedily, word by word, and opens a new one when the next word does not fit. If
// lines of ten characters fit, "GASOLINA COMUM ADITIVADA" in two lines becomes "GASOLINA" and
// "COMUM ADI…".
QStringList QuebraEntrePalavras(const QString& texto, int linhas, const CabeNaLinha& cabe)
{
    const QStringList palavras = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList quebradas{QString()};
    qsizetype i = 0;
    while (i < palavras.size()) {
        // Taken anew on each pass, because appending a line may move the list's elements.
        QString& linha = quebradas.last();
        const QString junta = linha.isEmpty() ? palavras[i] : linha + QLatin1Char(' ') + palavras[i];
        if (cabe(junta)) {
            linha = junta;
            ++i;
            continue;
        }
        // A word too long for an empty line would not fit the next one either, so the loop stops
        // here instead of adding lines.
        if (linha.isEmpty() || quebradas.size() >= linhas)
            break;
        quebradas << QString();
    }
    if (i < palavras.size()) {
        QString& ultima = quebradas.last();
        // Only the first word left over is joined to the last line; it is then shortened until it
        // fits together with the ellipsis.
        QString resto = ultima.isEmpty() ? palavras[i] : ultima + QLatin1Char(' ') + palavras[i];
        const QString reticencias(QChar(0x2026));
        while (!resto.isEmpty() && !cabe(resto + reticencias))
            resto.chop(1);
        ultima = resto.trimmed() + reticencias;
    }
    return quebradas;
}

QString Legenda(const QString& codBico, const QString& descricao, const CabeNaLinha& cabe)
{
    QStringList linhas = QuebraEntrePalavras(descricao, 2, cabe);
    // Padding keeps every caption at three lines, whatever the description's length.
    while (linhas.size() < 2)
        linhas << QString();
    return QStringLiteral("BICO ") + NumeroBico(codBico) + QLatin1Char('\n') + linhas.join(QLatin1Char('\n'));
}

QString Dica(const TBico& bico)
{
    return QStringList{bico.GetCodTanque(), bico.GetDescTanque(), bico.GetCodBico(), bico.GetDescBico()}.join(
        kSeparadorDica);
}

QStringList PartesDica(const QString& dica)
{
    QStringList partes = dica.split(kSeparadorDica);
    // A short or empty hint still yields four parts, so a caller can index them without checking.
    while (partes.size() < 4)
        partes << QString();
    return partes;
}

Glifo GlifoDoBico(bool visualizaStatus, bool temPendentes, const QString& status)
{
    if (!visualizaStatus)
        return temPendentes ? glLivre : glFalha;
    if (status.isEmpty())
        return glFalha;
    // Only the first character counts, and its case matters: a lower-case letter falls to the
    // default.
    switch (status.at(0).unicode()) {
    case 'A':
        return glAbastecendo;
    case 'B':
        return glBloqueado;
    case 'C':
        return glConcluido;
    case 'E':
    case 'P':
        return glSolicitaLiberacao;
    case 'F':
        return glFalha;
    default: // "L" and any letter the controller adds
        return glLivre;
    }
}

QString LegendaGlifo(Glifo glifo)
{
    switch (glifo) {
    case glFalha:
        return QStringLiteral("Falha no bico ");
    case glLivre:
        return QStringLiteral("Bico livre");
    case glBloqueado:
        return QStringLiteral("Bico bloqueado");
    case glAbastecendo:
        return QStringLiteral("Bico em abastecimento");
    case glSolicitaLiberacao:
        return QStringLiteral("Solicita liberação");
    case glConcluido:
        return QStringLiteral("Abastecimento concluído  ");
    }
    return QString();
}

unsigned Moldura(bool temPendentes)
{
    return temPendentes ? kMolduraPendente : kMolduraNeutra;
}

int IntervaloAtualizacao(int tempoAtualizaStatus)
{
    return std::max(tempoAtualizaStatus, kIntervaloMinimoMs);
}

QString TextoTurno(const QString& turnoAtual, const QDate& hoje)
{
    const TCamposTurno turno = LeTextoTurno(turnoAtual);
    return QStringLiteral("Turno: ") + (turno.codTurno + QStringLiteral(" - ") + turno.descricao).toLower()
           + QStringLiteral("  ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace BotoesBicos
