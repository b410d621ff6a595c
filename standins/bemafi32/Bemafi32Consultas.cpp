// Status, identity, counters and totals of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "standins/bemafi32/ChamadaBemafi.h"
#include "standins/bemafi32/PerfilBemafi.h"
#include "standins/simecf/LayoutsEcf.h"

using bemafi::Chamada;
using bemafi::Consulta;
using bemafi::Executa;

namespace {

QString DataHora(const QDateTime& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

BEMAFI_API BEMAFI_FUNCAO(RetornoImpressora)(int* ack, int* st1, int* st2)
{
    return Executa(BEMAFI_NOME(RetornoImpressora), {ack, st1, st2},
                   [&](Chamada& c) { c.RespondeStatus(ack, st1, st2, true); });
}

BEMAFI_API BEMAFI_FUNCAO(VerificaEstadoImpressora)(int* ack, int* st1, int* st2)
{
    return Executa(BEMAFI_NOME(VerificaEstadoImpressora), {ack, st1, st2},
                   [&](Chamada& c) { c.RespondeStatus(ack, st1, st2, false); });
}

BEMAFI_API BEMAFI_FUNCAO(FlagsFiscais)(int* flags)
{
    return Executa(BEMAFI_NOME(FlagsFiscais), {flags}, [&](Chamada& c) { c.Responde(flags, c.ecf.FlagsFiscais()); });
}

BEMAFI_API BEMAFI_FUNCAO(LeArquivoRetorno)(char* retorno)
{
    return Executa(BEMAFI_NOME(LeArquivoRetorno), {retorno}, [&](Chamada& c) { c.RespondeDoArquivo(retorno); });
}

BEMAFI_API BEMAFI_FUNCAO(MinutosImprimindo)(char* minutos)
{
    return Consulta(BEMAFI_NOME(MinutosImprimindo), minutos, [](Chamada&) { return QStringLiteral("0000"); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroSerie)(char* serie)
{
    const int largura = bemafi::PerfilAtual().larguraSerie;
    return Consulta(BEMAFI_NOME(NumeroSerie), serie,
                    [&](Chamada& c) { return c.estado.identidade.serie.leftJustified(largura, u' ', true); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroSerieMFD)(char* serie)
{
    return Consulta(BEMAFI_NOME(NumeroSerieMFD), serie,
                    [](Chamada& c) { return c.estado.identidade.serie.leftJustified(20, u' ', true); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroCaixa)(char* numero)
{
    return Consulta(BEMAFI_NOME(NumeroCaixa), numero,
                    [](Chamada& c) { return simecf::Digitos(c.estado.identidade.numeroEcf.toInt(), 4); });
}

BEMAFI_API BEMAFI_FUNCAO(DataHoraImpressora)(char* data, char* hora)
{
    return Executa(BEMAFI_NOME(DataHoraImpressora), {data, hora}, [&](Chamada& c) {
        const QDateTime agora = c.ecf.Agora();
        c.Responde(data, simecf::DataCurta(agora.date()));
        c.Responde(hora, simecf::HoraCurta(agora.time()));
    });
}

BEMAFI_API BEMAFI_FUNCAO(DataMovimento)(char* data)
{
    return Consulta(BEMAFI_NOME(DataMovimento), data,
                    [](Chamada& c) { return simecf::DataCurta(c.ecf.DataMovimento()); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroCupom)(char* coo)
{
    return Consulta(BEMAFI_NOME(NumeroCupom), coo,
                    [](Chamada& c) { return simecf::Digitos(bemafi::CooRespondido(c.estado), 6); });
}

BEMAFI_API BEMAFI_FUNCAO(DadosUltimaReducao)(char* dados)
{
    return Consulta(BEMAFI_NOME(DadosUltimaReducao), dados,
                    [](Chamada& c) { return simecf::DadosUltimaReducao(c.estado); });
}

BEMAFI_API BEMAFI_FUNCAO(DataHoraReducao)(char* data, char* hora)
{
    return Executa(BEMAFI_NOME(DataHoraReducao), {data, hora}, [&](Chamada& c) {
        const QDateTime z = c.estado.memoriaFiscal.isEmpty() ? QDateTime() : c.estado.memoriaFiscal.last().emissao;
        c.Responde(data, simecf::DataCurta(z.date()));
        c.Responde(hora, simecf::HoraCurta(z.time()));
    });
}

BEMAFI_API BEMAFI_FUNCAO(RetornoAliquotas)(char* aliquotas)
{
    return Consulta(BEMAFI_NOME(RetornoAliquotas), aliquotas, [](Chamada& c) { return simecf::Aliquotas(c.estado); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroIntervencoes)(char* cro)
{
    return Consulta(BEMAFI_NOME(NumeroIntervencoes), cro,
                    [](Chamada& c) { return simecf::Digitos(c.estado.identidade.cro, 4); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroReducoes)(char* crz)
{
    return Consulta(BEMAFI_NOME(NumeroReducoes), crz, [](Chamada& c) { return simecf::Digitos(c.estado.crz, 4); });
}

BEMAFI_API BEMAFI_FUNCAO(VerificaIndiceAliquotasIss)(char* indices)
{
    return Consulta(BEMAFI_NOME(VerificaIndiceAliquotasIss), indices,
                    [](Chamada& c) { return simecf::IndicesIss(c.estado); });
}

BEMAFI_API BEMAFI_FUNCAO(VerificaTotalizadoresParciais)(char* totais)
{
    return Consulta(BEMAFI_NOME(VerificaTotalizadoresParciais), totais,
                    [](Chamada& c) { return simecf::TotalizadoresParciais(c.estado); });
}

BEMAFI_API BEMAFI_FUNCAO(VersaoDll)(char* versao)
{
    return Consulta(BEMAFI_NOME(VersaoDll), versao,
                    [](Chamada& c) { return c.estado.identidade.versaoBiblioteca.left(9); });
}

BEMAFI_API BEMAFI_FUNCAO(GrandeTotal)(char* total)
{
    return Consulta(BEMAFI_NOME(GrandeTotal), total,
                    [](Chamada& c) { return simecf::Digitos(c.estado.grandeTotal, 18); });
}

BEMAFI_API BEMAFI_FUNCAO(SubTotal)(char* subtotal)
{
    return Consulta(BEMAFI_NOME(SubTotal), subtotal, [](Chamada& c) {
        const auto& cupom = c.estado.cupom;
        const bool aberto = cupom && cupom->tipo == QLatin1String("cupom") && !cupom->cancelado;
        return simecf::Digitos(aberto ? cupom->Subtotal() : 0, 14);
    });
}

BEMAFI_API BEMAFI_FUNCAO(ContadorRelatoriosGerenciaisMFD)(char* grg)
{
    return Consulta(BEMAFI_NOME(ContadorRelatoriosGerenciaisMFD), grg,
                    [](Chamada& c) { return simecf::Digitos(c.estado.grg, 6); });
}

BEMAFI_API BEMAFI_FUNCAO(ContadorComprovantesCreditoMFD)(char* cdc)
{
    return Consulta(BEMAFI_NOME(ContadorComprovantesCreditoMFD), cdc,
                    [](Chamada& c) { return simecf::Digitos(c.estado.cdc, 4); });
}

BEMAFI_API BEMAFI_FUNCAO(DataHoraUltimoDocumentoMFD)(char* dataHora)
{
    return Consulta(BEMAFI_NOME(DataHoraUltimoDocumentoMFD), dataHora, [](Chamada& c) {
        const QDateTime d = c.estado.documentos.isEmpty() ? QDateTime() : c.estado.documentos.last().emissao;
        return simecf::DataCurta(d.date()) + simecf::HoraCurta(d.time());
    });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroSubstituicoesProprietario)(char* numero)
{
    return Consulta(BEMAFI_NOME(NumeroSubstituicoesProprietario), numero,
                    [](Chamada& c) { return simecf::Digitos(c.estado.identidade.substituicoes, 4); });
}

BEMAFI_API BEMAFI_FUNCAO(ContadorCupomFiscalMFD)(char* ccf)
{
    return Consulta(BEMAFI_NOME(ContadorCupomFiscalMFD), ccf,
                    [](Chamada& c) { return simecf::Digitos(c.estado.ccf, 6); });
}

BEMAFI_API BEMAFI_FUNCAO(NumeroOperacoesNaoFiscais)(char* gnf)
{
    return Consulta(BEMAFI_NOME(NumeroOperacoesNaoFiscais), gnf,
                    [](Chamada& c) { return simecf::Digitos(c.estado.gnf, 6); });
}

BEMAFI_API BEMAFI_FUNCAO(DataHoraGravacaoUsuarioSWBasicoMFAdicional)(char* usuario, char* softwareBasico,
                                                                     char* mfAdicional)
{
    return Executa(BEMAFI_NOME(DataHoraGravacaoUsuarioSWBasicoMFAdicional), {usuario, softwareBasico, mfAdicional},
                   [&](Chamada& c) {
                       const simecf::Identidade& id = c.estado.identidade;
                       c.Responde(usuario, DataHora(id.gravacaoUsuario));
                       c.Responde(softwareBasico, DataHora(id.gravacaoSoftwareBasico));
                       c.Responde(mfAdicional, id.mfAdicional.left(1).leftJustified(1));
                   });
}

BEMAFI_API BEMAFI_FUNCAO(VersaoFirmware)(char* versao)
{
    return Consulta(BEMAFI_NOME(VersaoFirmware), versao,
                    [](Chamada& c) { return c.estado.identidade.firmware.leftJustified(4, u' ', true); });
}

BEMAFI_API BEMAFI_FUNCAO(VersaoFirmwareMFD)(char* versao)
{
    return Consulta(BEMAFI_NOME(VersaoFirmwareMFD), versao, [](Chamada& c) {
        return c.estado.identidade.firmwareMfd.leftJustified(bemafi::PerfilAtual().larguraFirmwareMfd, u' ', true);
    });
}

BEMAFI_API BEMAFI_FUNCAO(VerificaTruncamento)(char* flag)
{
    return Consulta(BEMAFI_NOME(VerificaTruncamento), flag,
                    [](Chamada& c) { return c.estado.identidade.trunca ? QStringLiteral("1") : QStringLiteral("0"); });
}
