#include "core/interfaces/DocumentoImpressora.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <exception>

int CooDocumentoImpresso(TZuvImp& impressora)
{
    const int coo = impressora.RetornaNumeroCOO();
    return impressora.cooContaProximoDocumento && coo > 0 ? coo - 1 : coo;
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
    return documento;
}

TDemaisDocumentos ReciboDaImpressora(double valor)
{
    TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("CN"));
    documento.MeioPagamento = ImpressoraFiscal()->recebimento.nomeFormaPagto;
    documento.ValorPagamento = valor;
    return documento;
}

TDemaisDocumentos VinculadoDaImpressora()
{
    TDemaisDocumentos documento = DocumentoDaImpressora(QStringLiteral("CN"));
    documento.CDC = ImpressoraFiscal()->RetornaCDC();
    return documento;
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
