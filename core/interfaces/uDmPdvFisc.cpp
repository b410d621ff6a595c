// The base module's own work: the sold-items table with the coupon's running totals, the
// second description line, the tax code a product takes on the printer, and the database
// side of cancelling the current coupon.
#include "core/interfaces/uDmPdvFisc.h"

#include "core/config/Contexto.h"
#include "core/config/IControleVenda.h"
#include "core/config/Mensagem.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/CabecalhoCupom.h"
#include "core/interfaces/CartaoDesfeito.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassSintegra.h"
#include "core/registros/ItensVendidos.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classServicoTim.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringListModel>

namespace {

constexpr int statusCancelandoTef = 39;
constexpr int statusCancelandoCupom = 2;
constexpr int tefPendente = -1;

bool AliquotaIgual(const TAliquota& entrada, double aliquota)
{
    return EmCentavos(entrada.Valor()) == EmCentavos(aliquota);
}

// Until a driver is installed the demonstration printer's codes stand.
const TZuvImp& ImpressoraDosCodigos()
{
    static const TZuvImp demonstracao;
    return ImpressoraFiscal() ? *ImpressoraFiscal() : demonstracao;
}

// An item sold under one of the untaxed-item codes keeps that code in the sold-items table
// instead of its rate.
bool CodigoSemAliquota(const TZuvImp& impressora, const QString& codigo)
{
    for (const QString* c :
         {&impressora.CodSubstituicao, &impressora.CodNaoIncidencia, &impressora.CodIsencao,
          &impressora.CodSubstituicaoIss, &impressora.CodNaoIncidenciaIss, &impressora.CodIsencaoIss})
        if (*c == codigo)
            return true;
    return false;
}

// The TEF number held by the last card of the closing's first card list; the pending one
// when there is no card (a fresh closing record at start-up has none).
int TransacaoTefDoCupom()
{
    const TZuvImp* impressora = ImpressoraFiscal();
    const TEncerramento* enc = impressora ? impressora->Encerramento() : nullptr;
    const TColCartoes* cartoes = enc ? enc->GetCartoes() : nullptr;
    if (!cartoes || cartoes->Count() == 0)
        return tefPendente;
    return cartoes->GetItem(cartoes->Count() - 1)->GetNumeroTransacao();
}

} // namespace

TDmPdvFisc::TDmPdvFisc()
    : itensVendidos_(std::make_unique<TItensVendidos>()), servicosOperadora_(std::make_unique<TColServicosTim>()),
      modeloVazio_(std::make_unique<QStringListModel>())
{
}

QAbstractItemModel* TDmPdvFisc::ModeloVazio() const
{
    return modeloVazio_.get();
}

TDmPdvFisc::~TDmPdvFisc() = default;

void TDmPdvFisc::Create() {}

std::unique_ptr<TColProdutos> TDmPdvFisc::BuscaItensCupom()
{
    return std::make_unique<TColProdutos>();
}

double TDmPdvFisc::RetornaTotalDescontos() const
{
    return itensVendidos_->TotalDescontos();
}

double TDmPdvFisc::RetornaTotalItens() const
{
    return itensVendidos_->TotalItens();
}

void TDmPdvFisc::LimpaItensVendidos()
{
    itensVendidos_->Limpa();
}

void TDmPdvFisc::CancelaItemVendido(int indiceItem)
{
    itensVendidos_->Cancela(indiceItem + 1);
}

std::unique_ptr<TColProdutos> TDmPdvFisc::RetornaProdutosCupom()
{
    return std::move(itensCupomGuardados_);
}

void TDmPdvFisc::ConfirmaItemVenda(int indiceItem)
{
    const TParamsEcf& p = *ParamsEcf();
    TProduto& item = *ColProdutos()->GetItem(indiceItem);
    const TFuncoesVorpane& funcoes = *Funcoes();
    TItemVendido linha;
    linha.PDV = p.LocalConfig.PDV;
    ImpressoraFiscal()->RetornaCOO(linha.Cupom);
    linha.Item = indiceItem + 1;
    linha.CodProd = item.GetCodImpressao(p.ParamEcf.ImprimeReferencia);
    linha.Descricao = item.GetDescricao();
    MontaSegundaDescricao(item, linha.Descricao2);
    linha.CasasQuantidade = p.LocalConfig.NDECIMAISQUANT;
    linha.CasasValor = p.LocalConfig.NDECIMAISVALOR;
    linha.Quantidade = funcoes.AjustaDecimais(linha.CasasQuantidade, item.GetQuantidade());
    linha.VlrUnit = funcoes.AjustaDecimais(linha.CasasValor, item.GetPreco());
    linha.ValorDesc = funcoes.AjustaDecimais(2, item.GetVlrDesc());
    linha.TipDesc = item.GetTipoDesc();
    linha.UnidadeSai = item.GetUnidadeSaida();
    linha.AliqIcm = CodigoSemAliquota(*ImpressoraFiscal(), item.GetCodAliquota())
                        ? item.GetCodAliquota()
                        : FormataNumeroBr(item.GetAliquota(), 2);
    linha.TotalItem = item.GetTotalItem(funcoes);
    itensVendidos_->Adiciona(linha);
}

void TDmPdvFisc::MontaSegundaDescricao(TProduto& item, QString& texto) const
{
    texto.clear();
    if (item.GetSerial() && !item.GetSerial()->GetNumSerie().trimmed().isEmpty())
        texto = item.GetSerial()->GetNumSerie();
    if (item.GetCodGrade() != QLatin1String("0000"))
        texto = item.GetCodGrade() + QStringLiteral(" - ") + item.GetDescGrade();
    if (item.GetLotes()) {
        const QString lotes = item.GetLotes()->TextoLotes();
        if (!lotes.isEmpty())
            texto = lotes;
    }
    texto = texto.left(50);
}

bool TDmPdvFisc::VerificaItemNaoCombustivel(TProduto& item) const
{
    const auto& p = ParamsEcf()->ParamEcf;
    return !(p.UsaPosto == QLatin1String("S") && item.GetCodGrupo() == p.GrupoCombustivel);
}

void TDmPdvFisc::RetornaAliquotaProduto(TProduto& item, QString& codigo) const
{
    const TZuvImp& c = ImpressoraDosCodigos();
    const bool servico = item.GetTipoProd() == QLatin1String("S");
    if (item.GetSubsTrib() == QLatin1String("S"))
        codigo = servico ? c.CodSubstituicaoIss : c.CodSubstituicao;
    else if (item.GetAliquota() > 0)
        BuscaCodigoAliquota(item.GetTipoAliquota(), codigo, item.GetPercBaseIcms(), item.GetAliquota());
    else if (item.GetSitTributaria() != QLatin1String("0"))
        codigo = servico ? c.CodNaoIncidenciaIss : c.CodNaoIncidencia;
    else
        codigo = servico ? c.CodIsencaoIss : c.CodIsencao;
}

// A reduced base takes the first rate entry marked "Sim"; a full base the first entry of
// the product's kind letter, "R" falling back to "N".
void TDmPdvFisc::BuscaCodigoAliquota(const QString& tipo, QString& codigo, double basePercentual, double aliquota) const
{
    const TColAliquota& tabela = ParamsEcf()->Aliquotas;
    codigo = QStringLiteral("xx");
    if (EmCentavos(basePercentual) != 10000) {
        for (int i = 0; i < tabela.Count(); ++i) {
            const TAliquota& a = *tabela.GetAliquota(i);
            if (AliquotaIgual(a, aliquota) && a.Sufixo() == QLatin1String("Sim")) {
                codigo = a.Codigo();
                return;
            }
        }
    }
    for (int i = 0; i < tabela.Count(); ++i) {
        const TAliquota& a = *tabela.GetAliquota(i);
        if (AliquotaIgual(a, aliquota) && a.Tipo() == tipo) {
            codigo = a.Codigo();
            return;
        }
    }
    if (tipo == QLatin1String("R"))
        BuscaCodigoAliquota(QStringLiteral("N"), codigo, 100.0, aliquota);
}

// Never raises: a failure is told to the operator and answered false, so the caller rolls
// its transaction back and leaves the printer alone.
bool TDmPdvFisc::CancelaCupomAtual()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    impressora.cacheCOO.clear();
    try {
        QString coo;
        if (!ControleVenda()->GetCupomAberto() && impressora.cooContaProximoDocumento) {
            impressora.RetornaCOO(coo);
            impressora.cacheCOO = TZuvImp::FormataCOO(coo.toLongLong() - 1);
        }
        impressora.RetornaCOO(coo);
        bool numero = false;
        coo.toLongLong(&numero);
        if (!numero) {
            MostraMensagem(QStringLiteral("Não conseguiu pegar o número do cupom"), mtErro, mbOk);
            return false;
        }
        ParamsEcf()->Execucao.ChecaVendaAssistida = false;
        itensCupomGuardados_ = BuscaItensCupom();
        if (Tef() && Tef()->TransacaoPendente()) {
            MensagemStatus(statusCancelandoTef);
            QCoreApplication::processEvents();
            // The open coupon being cancelled is the one its card paid: the undo's box names it.
            TDocumentoDoCartao documento;
            if (ControleVenda()->GetCupomAberto())
                documento.tipo = TDocumentoDoCartao::Tipo::CupomAberto;
            documento.cupom = Tef()->Cupom.trimmed();
            Tef()->NaoConfirmaComAviso(TransacaoTefDoCupom(), AvisoCartaoDesfeito(documento));
        }
        MensagemStatus(statusCancelandoCupom);
        QCoreApplication::processEvents();
        CancelaCupomBanco();
        return true;
    } catch (const std::exception& erro) {
        MostraMensagem(QStringLiteral("Erro ao Cancelar o Cupom.\rMotivo: ") + QString::fromStdString(erro.what()),
                       mtInformacao, mbOk);
        return false;
    }
}

// A back end that keys its rows by the printer's coupon is handed the noted number through
// the printer's cache, as a cancellation after a restart is; with no active closing row
// there is nothing of the coupon to take back.
void TDmPdvFisc::GravaCupomCancelado(const TCabecalhoCupom& cupom)
{
    const TParamsEcf& p = *ParamsEcf();
    if (!VerificaCupomAtivo(cupom.cupom, Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4), p.LocalConfig.CODEMPRESA))
        return;
    TZuvImp& impressora = *ImpressoraFiscal();
    struct LimpaCache {
        TZuvImp& impressora;
        ~LimpaCache() { impressora.cacheCOO.clear(); }
    } limpa{impressora};
    impressora.cacheCOO = cupom.cupom;
    CancelaCupomBanco();
}

bool TDmPdvFisc::GravaRegistrosSintegra()
{
    sintegra_ = std::make_unique<TSintegra>();
    return sintegra_->LeArquivo();
}
