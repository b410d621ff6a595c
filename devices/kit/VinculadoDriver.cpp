/*
 * Turns a list of text lines into printed copies of a linked voucher through the callbacks in
 * TComandosVinculado. Imprime opens it and hands over to ImprimeViasEFecha, which sends each copy
 * through ImprimeLinhas and closes on success and failure alike. The card and cheque loops do not
 * print: they pass each record's lines to the caller's function and store them back.
 */
#include "devices/kit/VinculadoDriver.h"

#include "core/config/classParamEcfIni.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"

#include <QtCore/QThread>

Dormidor DormidorReal()
{
    return [](int ms) {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    };
}

TViasVinculado ViasTef(const TParamTef& tef)
{
    return {tef.NUMEROVIAS, tef.INTERVALO, tef.ESPACOENTRELIN};
}

TViasVinculado ViasRecibo(int numeroViasRecibo)
{
    return {numeroViasRecibo, 0, numeroViasRecibo > 1 ? 4 : 0};
}

// The first copy is laid down before the loop, so `vias` of 1 or less still gives one. With 3
// copies and two line breaks the result is lines, 2 empty, lines, 2 empty, lines: no gap follows
// the last copy.
QStringList ViasComprovanteTef(const QStringList& linhas, int vias, const QString& linhasBranco)
{
    QStringList relatorio = linhas;
    const int espacos = int(linhasBranco.count(QStringLiteral("\r\n")));
    for (int via = 1; via < vias; ++via) {
        for (int i = 0; i < espacos; ++i)
            relatorio << QString();
        relatorio << linhas;
    }
    return relatorio;
}

// An empty sleeper is replaced by the real one, so dorme_ can be called without a test. The
// callbacks abre, linha and fecha get no such default and must be set; only verificaStatus may be
// left empty.
TVinculado::TVinculado(TComandosVinculado comandos, Dormidor dorme)
    : comandos_(std::move(comandos)), dorme_(dorme ? std::move(dorme) : DormidorReal())
{
}

namespace {

QString TiraBrancosDireita(const QString& linha)
{
    qsizetype fim = linha.size();
    while (fim > 0 && linha.at(fim - 1).isSpace())
        --fim;
    return linha.left(fim);
}

} // namespace

bool TVinculado::ImprimeLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas) {
        const QString texto = TiraBrancosDireita(linha);
        if (pausaLinhaMs > 0)
            dorme_(pausaLinhaMs);
        // A line of nothing but blanks trims to empty and goes out as one space, which is also how
        // the appended blank lines reach the printer.
        if (!comandos_.linha(texto.isEmpty() ? QStringLiteral(" ") : texto))
            return false;
    }
    return comandos_.verificaStatus ? comandos_.verificaStatus() : true;
}

bool TVinculado::Imprime(const QString& formaPagto, const QString& valor, const QString& coo, QStringList& linhas,
                         const TViasVinculado& vias)
{
    if (!comandos_.abre(formaPagto, valor, coo))
        return false;
    return ImprimeViasEFecha(linhas, vias);
}

bool TVinculado::ImprimeViasEFecha(QStringList& linhas, const TViasVinculado& vias)
{
    // Appended once, before the copies, so that each copy ends with the same blank lines.
    for (int i = 0; i < vias.linhasBranco; ++i)
        linhas.append(QStringLiteral(" "));
    for (int via = 0; via < vias.vias; ++via) {
        // The pause falls between copies only: 3 copies pause twice.
        if (via > 0 && vias.intervaloMs > 0)
            dorme_(vias.intervaloMs);
        if (!ImprimeLinhas(linhas)) {
            Fecha();
            return false;
        }
    }
    return comandos_.fecha();
}

void TVinculado::Fecha()
{
    (void)comandos_.fecha();
}

bool ImprimeVinculadosCartoes(TColCartoes& cartoes, const QString& formaPagto, const ImprimeVinculadoForma& imprime)
{
    for (const auto& cartao : cartoes) {
        QStringList linhas = cartao->GetLinhasComprovante();
        const bool ok = imprime(formaPagto, cartao->GetVlrConvenio(), linhas);
        // Stored back before the result is tested, so a failed voucher keeps its changed lines
        // too.
        cartao->SetLinhasComprovante(linhas);
        if (!ok)
            return false;
    }
    return true;
}

bool ImprimeVinculadosCheques(TColCheques& cheques, const QString& formaPagto, const ImprimeVinculadoForma& imprime)
{
    for (const auto& cheque : cheques) {
        QStringList linhas = cheque->GetLinhasConsulta();
        if (linhas.isEmpty())
            continue;
        const bool ok = imprime(formaPagto, cheque->GetValor(), linhas);
        cheque->SetLinhasConsulta(linhas);
        if (!ok)
            return false;
    }
    return true;
}
