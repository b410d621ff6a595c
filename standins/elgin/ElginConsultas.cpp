// The counters, dates and flags of the elgin.dll stand-in.
#include "standins/elgin/Elgin.h"

#include "standins/elgin/ChamadaElgin.h"
#include "standins/simecf/LayoutsEcf.h"

using elgin::Chamada;
using simecf::Digitos;

namespace {

// For queries with one text reply. The empty text in the argument list stands for the reply
// buffer, and `valor` runs inside the action, on the state of that call. Functions that fill two
// buffers call ExecutaElgin themselves, with one empty text for each buffer.
int Responde(const char* funcao, char* buffer, const std::function<QString(const simecf::Estado&)>& valor)
{
    return elgin::ExecutaElgin(funcao, {QString()}, [&](Chamada& c) { c.Responde(buffer, valor(c.estado)); });
}

// Null before the first Z, which callers must handle. The pointer goes into the state's own list,
// so use it within the action and before anything changes that list.
const simecf::RegistroZ* UltimaZ(const simecf::Estado& e)
{
    return e.memoriaFiscal.isEmpty() ? nullptr : &e.memoriaFiscal.last();
}

// Amounts stay in whole cents with no separator: 1234,56 is 123456 and gives "00000000123456".
QString Valor(qint64 centavos, int largura = 14)
{
    return Digitos(centavos, largura);
}

// Two sources are mixed: CRO, CRZ, COO, totals and dates come from the Z record, while GNF, CCF,
// GRG, CDC and the rate codes come from the current state and can differ from what they were at
// the Z. Callers find fields by position, so a field added or dropped shifts those after it.
QString DadosUltimaReducao(const simecf::Estado& e)
{
    // Stands in for the record before the first Z, so the line keeps its full layout without a
    // special case.
    const simecf::RegistroZ vazio;
    const simecf::RegistroZ& z = UltimaZ(e) ? *UltimaZ(e) : vazio;
    const simecf::TotaisDia& t = z.totais;
    // Both lists are joined without commas, so each counts as one field: 16 totals of 14 digits
    // make field 16, 224 characters long. value(k) gives zero for a rate with no total.
    QString aliquotas, codigos;
    for (int k = 0; k < simecf::kNumAliquotas; ++k)
        aliquotas += Valor(t.aliquotas.value(k));
    // Codes are cut or zero-filled to four characters, "700" becoming "0700"; there are as many as
    // there are programmed rates.
    for (const simecf::Aliquota& a : e.aliquotas)
        codigos += a.percentual.left(4).rightJustified(4, u'0');
    qint64 naoFiscais = 0;
    for (const qint64 n : t.naoFiscais)
        naoFiscais += n;
    QStringList campos{QStringLiteral("00"), Digitos(z.cro, 4), Digitos(z.crz, 4), Digitos(z.coo, 6),
                       Digitos(e.gnf, 6),    Digitos(e.ccf, 6), Digitos(e.grg, 6), Digitos(e.cdc, 4)};
    // Eight fields are in place, 0 to 7; seven of six zeros fill 8 to 14, which puts the grand
    // total at 15.
    while (campos.size() < 15)
        campos << Digitos(0, 6);
    campos << Digitos(z.grandeTotal, 18) << aliquotas << Valor(t.isento) << Valor(t.naoIncidencia)
           << Valor(t.substituicao) << Valor(0) << Valor(0) << Valor(0) << Valor(t.descontos) << Valor(0)
           << Valor(t.acrescimos) << Valor(0) << Valor(t.cancelamentos) << Valor(0) << Valor(t.sangrias)
           << Valor(t.suprimentos) << Valor(naoFiscais) << Valor(0) << Valor(0) << simecf::DataCurta(z.movimento)
           << codigos << simecf::DataCurta(z.emissao.date())
           << (z.emissao.isValid() ? simecf::HoraCurta(z.emissao.time()) : QStringLiteral("000000"));
    // With 16 programmed rates the 38 fields and 37 commas take 679 characters, and 599 blanks
    // follow. The last argument also cuts a longer line, so the reply is 1278 characters in either
    // case.
    return campos.join(u',').leftJustified(1278, u' ', true);
}

} // namespace

ELGIN_API Elgin_VersaoFirmware(char* versao)
{
    // Cut to the 8 characters the caller's buffer has.
    return Responde("Elgin_VersaoFirmware", versao,
                    [](const simecf::Estado& e) { return e.identidade.firmware.left(8); });
}

ELGIN_API Elgin_DataHoraSoftwareBasico(char* data, char* hora)
{
    return elgin::ExecutaElgin("Elgin_DataHoraSoftwareBasico", {QString(), QString()}, [&](Chamada& c) {
        const QDateTime g = c.estado.identidade.gravacaoSoftwareBasico;
        c.Responde(data, simecf::DataCurta(g.date()));
        c.Responde(hora, simecf::HoraCurta(g.time()));
    });
}

ELGIN_API Elgin_NumeroSubstituicoesProprietario(char* numero)
{
    return Responde("Elgin_NumeroSubstituicoesProprietario", numero,
                    [](const simecf::Estado& e) { return Digitos(e.identidade.substituicoes, 4); });
}

ELGIN_API Elgin_InicioFimGTsMFD(char* inicial, char* final)
{
    return elgin::ExecutaElgin("Elgin_InicioFimGTsMFD", {QString(), QString()}, [&](Chamada& c) {
        // The initial value is the grand total at the last Z, zero before the first, and the final
        // one is the current total. With 1000,00 at the Z and 1250,00 now, the replies end in
        // 100000 and 125000.
        const simecf::RegistroZ* z = UltimaZ(c.estado);
        c.Responde(inicial, Digitos(z ? z->grandeTotal : 0, 18));
        c.Responde(final, Digitos(c.estado.grandeTotal, 18));
    });
}

ELGIN_API Elgin_DadosUltimaReducaoMFD(char* dados)
{
    return Responde("Elgin_DadosUltimaReducaoMFD", dados, DadosUltimaReducao);
}

ELGIN_API Elgin_DataMovimentoUltimaReducaoMFD(char* data)
{
    return Responde("Elgin_DataMovimentoUltimaReducaoMFD", data, [](const simecf::Estado& e) {
        return simecf::DataCurta(UltimaZ(e) ? UltimaZ(e)->movimento : QDate());
    });
}

ELGIN_API Elgin_NumeroReducoes(char* numero)
{
    return Responde("Elgin_NumeroReducoes", numero, [](const simecf::Estado& e) { return Digitos(e.crz, 4); });
}

ELGIN_API Elgin_DataHoraReducao(char* data, char* hora)
{
    return elgin::ExecutaElgin("Elgin_DataHoraReducao", {QString(), QString()}, [&](Chamada& c) {
        // The moment the Z was issued, not the day it closes, which
        // Elgin_DataMovimentoUltimaReducaoMFD gives; the two differ when a Z is issued after
        // midnight.
        const simecf::RegistroZ* z = UltimaZ(c.estado);
        c.Responde(data, simecf::DataCurta(z ? z->emissao.date() : QDate()));
        c.Responde(hora, z ? simecf::HoraCurta(z->emissao.time()) : QStringLiteral("000000"));
    });
}

ELGIN_API Elgin_DataHoraUltimoDocumentoMFD(char* dataHora)
{
    return Responde("Elgin_DataHoraUltimoDocumentoMFD", dataHora, [](const simecf::Estado& e) {
        // Twelve zeros keep the width when there is no document. Otherwise date and time are
        // joined: 5 March 2010, 14:30:00 gives "050310143000".
        if (e.documentos.isEmpty())
            return QStringLiteral("000000000000");
        const QDateTime emissao = e.documentos.last().emissao;
        return simecf::DataCurta(emissao.date()) + simecf::HoraCurta(emissao.time());
    });
}

ELGIN_API Elgin_ContadorRelatoriosGerenciaisMFD(char* numero)
{
    return Responde("Elgin_ContadorRelatoriosGerenciaisMFD", numero,
                    [](const simecf::Estado& e) { return Digitos(e.grg, 6); });
}

ELGIN_API Elgin_NumeroOperacoesNaoFiscais(char* numero)
{
    return Responde("Elgin_NumeroOperacoesNaoFiscais", numero,
                    [](const simecf::Estado& e) { return Digitos(e.gnf, 6); });
}

ELGIN_API Elgin_NumeroCupom(char* numero)
{
    return Responde("Elgin_NumeroCupom", numero, [](const simecf::Estado& e) { return Digitos(e.coo, 6); });
}

ELGIN_API Elgin_ContadorComprovantesCreditoMFD(char* numero)
{
    // A printer that never printed a voucher answers blanks.
    return Responde("Elgin_ContadorComprovantesCreditoMFD", numero,
                    [](const simecf::Estado& e) { return e.cdc == 0 ? QStringLiteral("    ") : Digitos(e.cdc, 4); });
}

ELGIN_API Elgin_ContadorCupomFiscalMFD(char* numero)
{
    return Responde("Elgin_ContadorCupomFiscalMFD", numero, [](const simecf::Estado& e) { return Digitos(e.ccf, 6); });
}

ELGIN_API Elgin_VerificaZPendente(int* pendente)
{
    int valor = 0;
    const int r = elgin::ExecutaElgin("Elgin_VerificaZPendente", {QString()}, [&](Chamada& c) {
        const simecf::Estado& e = c.estado;
        // Pending once the printer's clock is past the open movement's date: movement 5 March and
        // clock 6 March 00:10 give 1, the same day gives 0. With no open movement the answer is 0.
        valor = !e.movimento.isNull() && c.ecf.Agora().date() > e.movimento ? 1 : 0;
    });
    // The reply is an int, so it does not go through Responde. It is copied only after a done
    // result, so a failed call leaves the caller's variable alone, and a null pointer is skipped.
    if (r == elgin::kElginFeito && pendente)
        *pendente = valor;
    return r;
}

ELGIN_API Elgin_VerificaTruncamento(char* flag)
{
    return Responde("Elgin_VerificaTruncamento", flag, [](const simecf::Estado& e) {
        return e.identidade.trunca ? QStringLiteral("1") : QStringLiteral("0");
    });
}
