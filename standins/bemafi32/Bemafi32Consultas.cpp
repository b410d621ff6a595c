// Status, identity, counters and totals of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "standins/bemafi32/ChamadaBemafi.h"
#include "standins/bemafi32/LayoutsBemafi.h"

using bemafi::Chamada;
using bemafi::Digitos;
using bemafi::Executa;

namespace {

// One query that fills one buffer with a value computed from the state.
int Consulta(const char* funcao, char* buffer, const std::function<QString(Chamada&)>& valor)
{
    return Executa(funcao, {buffer}, [&](Chamada& c) { c.Responde(buffer, valor(c)); });
}

QString DataHora(const QDateTime& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

BEMAFI_API Bematech_FI_RetornoImpressora(int* ack, int* st1, int* st2)
{
    return Executa("Bematech_FI_RetornoImpressora", {ack, st1, st2}, [&](Chamada& c) { c.RespondeStatus(ack, st1, st2, true); });
}

BEMAFI_API Bematech_FI_VerificaEstadoImpressora(int* ack, int* st1, int* st2)
{
    return Executa("Bematech_FI_VerificaEstadoImpressora", {ack, st1, st2}, [&](Chamada& c) { c.RespondeStatus(ack, st1, st2, false); });
}

BEMAFI_API Bematech_FI_FlagsFiscais(int* flags)
{
    return Executa("Bematech_FI_FlagsFiscais", {flags}, [&](Chamada& c) { c.Responde(flags, c.ecf.FlagsFiscais()); });
}

BEMAFI_API Bematech_FI_LeArquivoRetorno(char* retorno)
{
    return Executa("Bematech_FI_LeArquivoRetorno", {retorno}, [&](Chamada& c) { c.RespondeDoArquivo(retorno); });
}

BEMAFI_API Bematech_FI_MinutosImprimindo(char* minutos)
{
    return Consulta("Bematech_FI_MinutosImprimindo", minutos, [](Chamada&) { return QStringLiteral("0000"); });
}

BEMAFI_API Bematech_FI_NumeroSerie(char* serie)
{
    return Consulta("Bematech_FI_NumeroSerie", serie,
                    [](Chamada& c) { return c.estado.identidade.serie.leftJustified(20, u' ', true); });
}

BEMAFI_API Bematech_FI_NumeroSerieMFD(char* serie)
{
    return Consulta("Bematech_FI_NumeroSerieMFD", serie,
                    [](Chamada& c) { return c.estado.identidade.serie.leftJustified(20, u' ', true); });
}

BEMAFI_API Bematech_FI_NumeroCaixa(char* numero)
{
    return Consulta("Bematech_FI_NumeroCaixa", numero,
                    [](Chamada& c) { return Digitos(c.estado.identidade.numeroEcf.toInt(), 4); });
}

BEMAFI_API Bematech_FI_DataHoraImpressora(char* data, char* hora)
{
    return Executa("Bematech_FI_DataHoraImpressora", {data, hora}, [&](Chamada& c) {
        const QDateTime agora = c.ecf.Agora();
        c.Responde(data, bemafi::DataCurta(agora.date()));
        c.Responde(hora, bemafi::HoraCurta(agora.time()));
    });
}

BEMAFI_API Bematech_FI_DataMovimento(char* data)
{
    return Consulta("Bematech_FI_DataMovimento", data, [](Chamada& c) { return bemafi::DataCurta(c.estado.movimento); });
}

BEMAFI_API Bematech_FI_NumeroCupom(char* coo)
{
    return Consulta("Bematech_FI_NumeroCupom", coo, [](Chamada& c) { return Digitos(c.estado.coo, 6); });
}

BEMAFI_API Bematech_FI_DadosUltimaReducao(char* dados)
{
    return Consulta("Bematech_FI_DadosUltimaReducao", dados, [](Chamada& c) { return bemafi::DadosUltimaReducao(c.estado); });
}

BEMAFI_API Bematech_FI_DataHoraReducao(char* data, char* hora)
{
    return Executa("Bematech_FI_DataHoraReducao", {data, hora}, [&](Chamada& c) {
        const QDateTime z = c.estado.memoriaFiscal.isEmpty() ? QDateTime() : c.estado.memoriaFiscal.last().emissao;
        c.Responde(data, bemafi::DataCurta(z.date()));
        c.Responde(hora, bemafi::HoraCurta(z.time()));
    });
}

BEMAFI_API Bematech_FI_RetornoAliquotas(char* aliquotas)
{
    return Consulta("Bematech_FI_RetornoAliquotas", aliquotas, [](Chamada& c) { return bemafi::Aliquotas(c.estado); });
}

BEMAFI_API Bematech_FI_NumeroIntervencoes(char* cro)
{
    return Consulta("Bematech_FI_NumeroIntervencoes", cro, [](Chamada& c) { return Digitos(c.estado.identidade.cro, 4); });
}

BEMAFI_API Bematech_FI_NumeroReducoes(char* crz)
{
    return Consulta("Bematech_FI_NumeroReducoes", crz, [](Chamada& c) { return Digitos(c.estado.crz, 4); });
}

BEMAFI_API Bematech_FI_VerificaIndiceAliquotasIss(char* indices)
{
    return Consulta("Bematech_FI_VerificaIndiceAliquotasIss", indices, [](Chamada& c) { return bemafi::IndicesIss(c.estado); });
}

BEMAFI_API Bematech_FI_VerificaTotalizadoresParciais(char* totais)
{
    return Consulta("Bematech_FI_VerificaTotalizadoresParciais", totais,
                    [](Chamada& c) { return bemafi::TotalizadoresParciais(c.estado); });
}

BEMAFI_API Bematech_FI_VersaoDll(char* versao)
{
    return Consulta("Bematech_FI_VersaoDll", versao,
                    [](Chamada& c) { return c.estado.identidade.versaoBiblioteca.left(9); });
}

BEMAFI_API Bematech_FI_GrandeTotal(char* total)
{
    return Consulta("Bematech_FI_GrandeTotal", total, [](Chamada& c) { return Digitos(c.estado.grandeTotal, 18); });
}

BEMAFI_API Bematech_FI_SubTotal(char* subtotal)
{
    return Consulta("Bematech_FI_SubTotal", subtotal, [](Chamada& c) {
        const auto& cupom = c.estado.cupom;
        const bool aberto = cupom && cupom->tipo == QLatin1String("cupom") && !cupom->cancelado;
        return Digitos(aberto ? cupom->Subtotal() : 0, 14);
    });
}

BEMAFI_API Bematech_FI_ContadorRelatoriosGerenciaisMFD(char* grg)
{
    return Consulta("Bematech_FI_ContadorRelatoriosGerenciaisMFD", grg, [](Chamada& c) { return Digitos(c.estado.grg, 6); });
}

BEMAFI_API Bematech_FI_ContadorComprovantesCreditoMFD(char* cdc)
{
    return Consulta("Bematech_FI_ContadorComprovantesCreditoMFD", cdc, [](Chamada& c) { return Digitos(c.estado.cdc, 4); });
}

BEMAFI_API Bematech_FI_DataHoraUltimoDocumentoMFD(char* dataHora)
{
    return Consulta("Bematech_FI_DataHoraUltimoDocumentoMFD", dataHora, [](Chamada& c) {
        const QDateTime d = c.estado.documentos.isEmpty() ? QDateTime() : c.estado.documentos.last().emissao;
        return bemafi::DataCurta(d.date()) + bemafi::HoraCurta(d.time());
    });
}

BEMAFI_API Bematech_FI_NumeroSubstituicoesProprietario(char* numero)
{
    return Consulta("Bematech_FI_NumeroSubstituicoesProprietario", numero,
                    [](Chamada& c) { return Digitos(c.estado.identidade.substituicoes, 4); });
}

BEMAFI_API Bematech_FI_ContadorCupomFiscalMFD(char* ccf)
{
    return Consulta("Bematech_FI_ContadorCupomFiscalMFD", ccf, [](Chamada& c) { return Digitos(c.estado.ccf, 6); });
}

BEMAFI_API Bematech_FI_NumeroOperacoesNaoFiscais(char* gnf)
{
    return Consulta("Bematech_FI_NumeroOperacoesNaoFiscais", gnf, [](Chamada& c) { return Digitos(c.estado.gnf, 6); });
}

BEMAFI_API Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional(char* usuario, char* softwareBasico, char* mfAdicional)
{
    return Executa("Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional", {usuario, softwareBasico, mfAdicional}, [&](Chamada& c) {
        const simecf::Identidade& id = c.estado.identidade;
        c.Responde(usuario, DataHora(id.gravacaoUsuario));
        c.Responde(softwareBasico, DataHora(id.gravacaoSoftwareBasico));
        c.Responde(mfAdicional, id.mfAdicional.left(1).leftJustified(1));
    });
}

BEMAFI_API Bematech_FI_VersaoFirmware(char* versao)
{
    return Consulta("Bematech_FI_VersaoFirmware", versao,
                    [](Chamada& c) { return c.estado.identidade.firmware.leftJustified(4, u' ', true); });
}

BEMAFI_API Bematech_FI_VersaoFirmwareMFD(char* versao)
{
    return Consulta("Bematech_FI_VersaoFirmwareMFD", versao,
                    [](Chamada& c) { return c.estado.identidade.firmwareMfd.leftJustified(6, u' ', true); });
}

BEMAFI_API Bematech_FI_VerificaTruncamento(char* flag)
{
    return Consulta("Bematech_FI_VerificaTruncamento", flag,
                    [](Chamada& c) { return c.estado.identidade.trunca ? QStringLiteral("1") : QStringLiteral("0"); });
}
