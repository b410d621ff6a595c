#include "core/controle/RegistraFechamento.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/FechamentoAnotado.h"
#include "core/controle/OperadorAnotado.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <exception>
#include <utility>

namespace {

// Every step keyed by the printer's counter reads the coupon's number while it lives: the
// printer may name the next document by now, or have printed one since.
class CupomFixo {
public:
    explicit CupomFixo(const QString& cupom) : impressora_(*ImpressoraFiscal()), antes_(impressora_.cacheCOO)
    {
        impressora_.cacheCOO = cupom;
    }
    ~CupomFixo() { impressora_.cacheCOO = antes_; }
    CupomFixo(const CupomFixo&) = delete;
    CupomFixo& operator=(const CupomFixo&) = delete;

private:
    TZuvImp& impressora_;
    QString antes_;
};

// The coupon's items as the database holds them, in the sale queue for the closing's steps
// only: the index stays past them, so the item-sale thread never sells them again. The queue
// and a fresh closing record are left behind however it ends.
class VendaAnotada {
public:
    VendaAnotada()
    {
        std::unique_ptr<TColProdutos> itens = DmPdvFisc()->BuscaItensCupom();
        ControlePDV()->SetIndiceItem(itens->NumeroItens());
        ColProdutos()->SubstituiItens(*itens);
    }
    ~VendaAnotada()
    {
        ColProdutos()->Limpa();
        ControlePDV()->SetIndiceItem(0);
        ImpressoraFiscal()->IniciaVenda();
    }
    VendaAnotada(const VendaAnotada&) = delete;
    VendaAnotada& operator=(const VendaAnotada&) = delete;
};

TEncerramento& EncerramentoNovo()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.Encerramento())
        impressora.IniciaVenda();
    return *impressora.Encerramento();
}

// The noted figures in a fresh closing record of the printer, under the noted operation
// type; raises when the note cannot be read.
TAutoriaFechamento AplicaAnotacao(const QString& cupom, const QString& dados)
{
    TEncerramento& enc = EncerramentoNovo();
    const std::optional<TAutoriaFechamento> autoria = AplicaFechamentoAnotado(dados, enc);
    if (!autoria)
        throw ErroBancoDados(QStringLiteral("A anotação do encerramento do cupom %1 não pôde ser lida.").arg(cupom));
    if (!autoria->tipoOperacao.isEmpty())
        if (std::unique_ptr<TTipoOperacao> tipo = DmPdvFisc()->BuscaTipoOperacao(autoria->tipoOperacao))
            enc.SetTipoOperacao(std::move(tipo));
    return *autoria;
}

// Every card row of the coupon cancelled: the start undid its card (and told the operator to
// collect that amount another way), so there is no card document left to file.
bool CartoesDesfeitos(const QString& cupom)
{
    try {
        const std::unique_ptr<TColCartoes> cartoes = DmPdvFisc()->BuscaCartoesCupom(cupom);
        return !cartoes || cartoes->Vazia();
    } catch (const std::exception&) {
        return false;
    }
}

QString Relato(const QString& cupom, TEncerramento& enc)
{
    QString relato = QStringLiteral("O cupom %1 foi encerrado pela impressora e seu encerramento não chegou ao banco "
                                    "de dados; seu encerramento foi gravado agora, com os valores anotados antes do "
                                    "encerramento: %2.")
                         .arg(cupom, PagamentosDoFechamento(enc));
    if (EmCentavos(enc.GetVlrCartao()) != 0 && CartoesDesfeitos(cupom))
        enc.SetVlrCartao(0);
    const QStringList faltam = MeiosSemDocumentos(enc);
    if (!faltam.isEmpty())
        relato += QStringLiteral("\rOs documentos de %1 desse cupom não puderam ser refeitos: lance-os na retaguarda.")
                      .arg(faltam.join(QStringLiteral(", ")));
    return relato;
}

} // namespace

int SituacaoFechamento(const QString& cupom)
{
    const TParamsEcf& p = *ParamsEcf();
    return DmPdvFisc()->VerificaSituacaoEncerra(p.LocalConfig.CODEMPRESA,
                                                Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4), cupom);
}

bool RegistraFechamentoDaVenda(const QString& cupom)
{
    const CupomFixo fixo(cupom);
    TGuardaTransacao transacao(*DmPdvFisc());
    if (!DmPdvFisc()->FinalizaCupomBanco())
        return false;
    transacao.Confirma();
    return true;
}

QString RegistraFechamentoAnotado(const QString& cupom, const QString& dados)
{
    const CupomFixo fixo(cupom);
    const VendaAnotada venda;
    const TAutoriaFechamento autoria = AplicaAnotacao(cupom, dados);
    const TOperadorAnotado operador(autoria.operador, autoria.usuario);
    if (!RegistraFechamentoDaVenda(cupom))
        throw ErroBancoDados(QStringLiteral("O banco de dados recusou o encerramento do cupom %1.").arg(cupom));
    ControlePDV()->GravaExportacaoVenda(QStringLiteral("N"));
    return Relato(cupom, *ImpressoraFiscal()->Encerramento());
}

void ExportaFechamento(const QString& cupom)
{
    const CupomFixo fixo(cupom);
    ControlePDV()->GravaExportacaoVenda(QStringLiteral("N"));
}

void ExportaFechamentoAnotado(const QString& cupom, const QString& dados)
{
    const CupomFixo fixo(cupom);
    const VendaAnotada venda;
    AplicaAnotacao(cupom, dados);
    ControlePDV()->GravaExportacaoVenda(QStringLiteral("N"));
}
