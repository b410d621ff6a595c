#include "core/interfaces/DocumentoImpressora.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <algorithm>
#include <exception>

namespace {

int ContadorDoTipo(TZuvImp& impressora, TContadorDocumento contador)
{
    switch (contador) {
    case TContadorDocumento::GRG:
        return impressora.RetornaGRG();
    case TContadorDocumento::CDC:
        return impressora.RetornaCDC();
    case TContadorDocumento::GNF:
        break;
    }
    return impressora.RetornaGNF();
}

// A counter read where its failure must not reach the operator: before a print, which
// goes on whatever the reading gives, and after a failed one, whose messages were shown.
int LeCalado(TZuvImp& impressora, const std::function<int()>& le)
{
    const bool exibe = impressora.ExibeMensagens;
    impressora.ExibeMensagens = false;
    int valor = 0;
    try {
        valor = le();
    } catch (const std::exception&) {
        valor = 0;
    }
    impressora.ExibeMensagens = exibe;
    return valor;
}

// The date and time of the document the printer just finished, as the driver read them: what
// it could not read is the moment of the computer's clock, the one the till takes the day from
// where the printer does not tell it, never an empty date no document can have.
void CompletaPeloRelogio(QDate& data, QString& hora)
{
    const QDateTime agora = Relogio().Agora();
    if (!data.isValid())
        data = agora.date();
    if (hora.trimmed().isEmpty())
        hora = agora.time().toString(QStringLiteral("hh:mm:ss"));
}

// The counter of the document `atras` places before the last one; 0 where the printer keeps
// none.
int Anterior(int ultimo, int atras)
{
    return ultimo > atras ? ultimo - atras : 0;
}

} // namespace

int CooDocumentoImpresso(TZuvImp& impressora)
{
    const int coo = impressora.RetornaNumeroCOO();
    return impressora.cooContaProximoDocumento && coo > 0 ? coo - 1 : coo;
}

int CooProximoDocumento(TZuvImp& impressora)
{
    const int ultimo = LeCalado(impressora, [&] { return CooDocumentoImpresso(impressora); });
    if (ultimo > 0)
        return ultimo + 1;
    // A printer at 0 has issued nothing yet; the demonstration printer says 0 after a coupon,
    // which this counter does not number.
    return EhImpressoraDemonstracao(impressora) ? 0 : 1;
}

TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TDemaisDocumentos documento;
    documento.COO = CooDocumentoImpresso(impressora);
    documento.GNF = impressora.RetornaGNF();
    documento.Denominacao = denominacao;
    documento.DataFinalEmissao = impressora.RetornaDataUltimoDocumento();
    impressora.RetornaHoraUltimoDocumento(documento.HoraFinalEmissao);
    CompletaPeloRelogio(documento.DataFinalEmissao, documento.HoraFinalEmissao);
    return documento;
}

TDemaisDocumentos ReciboDaImpressora(double valor)
{
    TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("CN"));
    documento.MeioPagamento = ImpressoraFiscal()->recebimento.nomeFormaPagto;
    documento.ValorPagamento = valor;
    return documento;
}

TImpressaoDocumentos::TImpressaoDocumentos(const QString& denominacao, TContadorDocumento contador)
    : denominacao_(denominacao), contador_(contador)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    coo_ = LeCalado(impressora, [&] { return CooDocumentoImpresso(impressora); });
    numero_ = LeCalado(impressora, [&] { return ContadorDoTipo(impressora, contador_); });
}

TImpressaoDocumentos::TImpressaoDocumentos(const QString& denominacao, TContadorDocumento contador, int coo, int numero)
    : denominacao_(denominacao), contador_(contador), coo_(coo), numero_(numero)
{
}

QList<TDemaisDocumentos> TImpressaoDocumentos::Emitidos(bool impresso) const
{
    try {
        return Lidos(impresso);
    } catch (const std::exception& e) {
        AvisaDocumentoNaoRegistrado(TextoExcecao(e));
        return {};
    }
}

QList<TDemaisDocumentos> TImpressaoDocumentos::Lidos(bool impresso) const
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const auto le = [&](const std::function<int()>& leitura) {
        return impresso ? leitura() : LeCalado(impressora, leitura);
    };
    const int coo = le([&] { return CooDocumentoImpresso(impressora); });
    int quantos = coo_ > 0 && coo > 0 ? coo - coo_ : int(impresso);
    if (quantos <= 0)
        return {};
    int numero = le([&] { return ContadorDoTipo(impressora, contador_); });
    // A counter that did not move numbers none of them: they are of another kind (a voucher
    // the printer issues as a plain non-fiscal document), or the printer keeps no such counter.
    if (numero > numero_)
        quantos = std::min(quantos, numero - numero_);
    else
        numero = 0;
    // With no report counter, a printer whose reports each follow an X reading numbers every
    // other COO a report's.
    const int passo =
        contador_ == TContadorDocumento::GRG && numero == 0 && impressora.leituraXAntesDoRelatorio ? 2 : 1;
    quantos = (quantos + passo - 1) / passo;
    const int gnf = contador_ == TContadorDocumento::GNF ? numero : le([&] { return impressora.RetornaGNF(); });
    QDate data;
    QString hora;
    le([&] {
        data = impressora.RetornaDataUltimoDocumento();
        impressora.RetornaHoraUltimoDocumento(hora);
        return 0;
    });
    CompletaPeloRelogio(data, hora);
    QList<TDemaisDocumentos> documentos;
    for (int atras = quantos - 1; atras >= 0; --atras) {
        TDemaisDocumentos d;
        d.COO = Anterior(coo, atras * passo);
        d.GNF = Anterior(gnf, atras);
        if (contador_ == TContadorDocumento::GRG)
            d.GRG = Anterior(numero, atras);
        else if (contador_ == TContadorDocumento::CDC)
            d.CDC = Anterior(numero, atras);
        // The kind is the document's, whatever the driver reads of its counters: the same
        // voucher is of one kind on every family, and so in the note that records it later.
        d.Denominacao = denominacao_;
        d.DataFinalEmissao = data;
        d.HoraFinalEmissao = hora;
        documentos << d;
    }
    return documentos;
}

bool ImprimeRegistrando(const std::function<bool()>& imprime, const QString& denominacao, TContadorDocumento contador)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    const TImpressaoDocumentos impressao(denominacao, contador);
    bool impresso = false;
    QList<TDemaisDocumentos> documentos;
    try {
        banco.IniciaTransacao(1);
        impresso = imprime();
        documentos = impressao.Emitidos(impresso);
        for (const TDemaisDocumentos& documento : documentos)
            banco.GravaDocumentoEmitido(documento);
        // Committed even when nothing was written: inside a caller's unit a rollback would
        // undo that whole unit (a settlement that asks to print its receipt again).
        banco.ConfirmaTransacao(1);
    } catch (const std::exception& e) {
        try {
            banco.DesfazTransacao(1);
        } catch (...) {
        }
        if (impresso || !documentos.isEmpty())
            AvisaDocumentoNaoRegistrado(TextoExcecao(e));
    }
    return impresso;
}

void RegistraDocumentosImpressos(const QList<TDemaisDocumentos>& documentos)
{
    if (documentos.isEmpty())
        return;
    try {
        TDmPdvFisc& banco = *DmPdvFisc();
        TGuardaTransacao transacao(banco);
        for (const TDemaisDocumentos& documento : documentos)
            banco.GravaDocumentoEmitido(documento);
        transacao.Confirma();
    } catch (const std::exception& e) {
        AvisaDocumentoNaoRegistrado(TextoExcecao(e));
    }
}

void AvisaDocumentoNaoRegistrado(const QString& motivo)
{
    const QString texto = QStringLiteral("O documento foi impresso, mas não foi registrado:\r") + motivo;
    Funcoes()->GravaLog(texto);
    MostraMensagem(texto, mtErro);
}
