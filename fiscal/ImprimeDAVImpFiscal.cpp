/*
 * Finds an order or a quote by its number, keeps it in memory with its customer, and prints it as
 * a management report. Carrega chooses the kind from the settings, settles the number and refills
 * pedido_ or orcamento_, cliente_ and exibido_. Imprime then works on that state, so it needs a
 * lookup that found both a document and its customer. The items are not kept: the lookup reads
 * them for the count and groups, and ImprimeDAVECF reads them again for the text.
 */
#include "fiscal/ImprimeDAVImpFiscal.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classDAV.h"
#include "fiscal/TextoDAV.h"

#include <exception>

namespace {

// An order and its items must be asked for with the same type, so the search and the queries share
// this one value.
const QString kTipoPedido = QStringLiteral("55");

QString EmpresaDAV()
{
    return ControlePDV()->GetCodEmpresa();
}

// The table-file back end has no search of the back office's documents.
bool BancoSql()
{
    return ParamsEcf()->Conexao.DATABASE.toUpper() != QLatin1String("DBF");
}

bool Ligado(const QString& parametro)
{
    return parametro.trimmed().toUpper() == QLatin1String("S");
}

bool TrabalhaComOrcamentos()
{
    return Ligado(ParamsEcf()->ParamEcf.ImportaOrcamento);
}

} // namespace

TImprimeDAVImpFiscal::TImprimeDAVImpFiscal() = default;
TImprimeDAVImpFiscal::~TImprimeDAVImpFiscal() = default;

bool TImprimeDAVImpFiscal::TrabalhaComPedidos()
{
    return Ligado(ParamsEcf()->ParamEcf.ImportaPedido);
}

TImprimeDAVImpFiscal::TCarga TImprimeDAVImpFiscal::Carrega(const QString& numero)
{
    const bool pedido = TrabalhaComPedidos();
    if (!pedido && !TrabalhaComOrcamentos()) {
        MostraMensagem(QStringLiteral("Parametro não configurado."), mtInformacao);
        return TCarga::Mantida;
    }
    QString escolhido = numero.trimmed();
    if (!Pesquisa(escolhido, pedido))
        return TCarga::Mantida;
    // Dropped only once a number is settled, so a cancelled search leaves the earlier document
    // ready to print. Clearing both pointers also keeps at most one of them set, which the pedido_
    // tests in ImprimeDAVECF rely on.
    pedido_.reset();
    orcamento_.reset();
    cliente_.reset();
    exibido_ = TDAVExibido();
    return pedido ? CodPedidoExit2(escolhido.trimmed()) : CodOrcExit2(escolhido.trimmed());
}

bool TImprimeDAVImpFiscal::Pesquisa(QString& numero, bool pedido) const
{
    // A typed number needs no search; on the table-file back end an empty one goes on to the
    // lookup as it is.
    if (!numero.isEmpty() || !BancoSql())
        return true;
    numero = pedido ? Dialogos::PesquisaPedido.Abre(EmpresaDAV(), kTipoPedido)
                    : Dialogos::PesquisaOrcamento.Abre(EmpresaDAV());
    return !numero.trimmed().isEmpty();
}

void TImprimeDAVImpFiscal::MostraCliente(const QString& codCliente)
{
    // A customer that is not found leaves cliente_ null: the lookup can still end in Carregado,
    // but Imprime then returns false without a message.
    cliente_ = DmPdvFisc()->BuscaCliente(codCliente);
    exibido_.documento = cliente_ ? MascaraCpfCnpj(cliente_->GetCGCCPF()) : QString();
}

TImprimeDAVImpFiscal::TCarga TImprimeDAVImpFiscal::CodPedidoExit2(const QString& numero)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    pedido_ = banco.BuscaPedido(kTipoPedido, numero, EmpresaDAV());
    if (!pedido_)
        return TCarga::NaoEncontrado;
    MostraCliente(pedido_->GetCodCliente());
    exibido_.numero = pedido_->GetCodigo();
    exibido_.cliente = pedido_->GetNomeCliente();
    exibido_.data = pedido_->GetData();
    exibido_.total = pedido_->GetTotal();
    exibido_.codPrazo = pedido_->GetCodPrazo();
    // With this setting the items are not read, so the count stays 0 and mostraItens false
    // although the order counts as loaded.
    if (ParamsEcf()->ParamEcf.UsaSistemaWeb)
        return TCarga::Carregado;
    auto itens = banco.BuscaItensPedido(pedido_->GetCodigo(), kTipoPedido, pedido_->GetCodCliente(), EmpresaDAV());
    if (itens) {
        exibido_.itens = itens->NumeroItens();
        banco.BuscaGruposProdutos(*itens, exibido_.grupos);
    }
    exibido_.mostraItens = true;
    return TCarga::Carregado;
}

TImprimeDAVImpFiscal::TCarga TImprimeDAVImpFiscal::CodOrcExit2(const QString& numero)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    orcamento_ = banco.BuscaOrcamento(numero, EmpresaDAV());
    if (!orcamento_)
        return TCarga::NaoEncontrado;
    MostraCliente(orcamento_->GetCodCliente());
    exibido_.numero = orcamento_->GetCodigo();
    exibido_.cliente = orcamento_->GetNomeCliente();
    exibido_.data = orcamento_->GetData();
    // A quote printed here is not one being sold: the item lookup leaves assisted-sale mode.
    ParamsEcf()->Execucao.ChecaVendaAssistida = false;
    auto itens = banco.BuscaItensOrcamento(orcamento_->GetCodigo(), EmpresaDAV());
    if (!itens || itens->NumeroItens() == 0) {
        exibido_.cliente.clear();
        exibido_.data.clear();
        return TCarga::SemItens;
    }
    // Total, count and term are filled only after the items proved present; SemItens leaves them
    // at their cleared defaults.
    exibido_.total = orcamento_->GetTotal();
    exibido_.itens = itens->NumeroItens();
    exibido_.codPrazo = orcamento_->GetCodPrazo();
    banco.BuscaGruposProdutos(*itens, exibido_.grupos);
    exibido_.mostraItens = true;
    return TCarga::Carregado;
}

bool TImprimeDAVImpFiscal::Imprime()
{
    if (!cliente_ || (!pedido_ && !orcamento_))
        return false;
    if (cliente_->GetCGCCPF().trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Não existe CPF/CNPJ cadastrado para o cliente ") + cliente_->GetNome().trimmed()
                           + QStringLiteral(".\rO DAV não poderá ser impresso."),
                       mtInformacao);
        return false;
    }
    if (ImprimeDAVECF())
        return true;
    MostraMensagem(QStringLiteral("Não foi possível imprimir o DAV."), mtInformacao);
    return false;
}

bool TImprimeDAVImpFiscal::ImprimeDAVECF()
{
    // Repeated from Imprime because this method is public and can be called on its own.
    if (!cliente_ || (!pedido_ && !orcamento_))
        return false;
    QStringList linhas;
    try {
        TDmPdvFisc& banco = *DmPdvFisc();
        TDadosDAVImpressao dav;
        dav.pedido = pedido_ != nullptr;
        dav.numero = exibido_.numero;
        dav.nomeCliente = cliente_->GetNome();
        dav.documento = cliente_->GetCGCCPF();
        dav.data = exibido_.data;
        // dav holds only a raw pointer to the items, so this owner has to live until
        // LinhasDAVImpresso has returned.
        const std::unique_ptr<TColProdutos> itens =
            pedido_ ? banco.BuscaItensPedido(pedido_->GetCodigo(), kTipoPedido, pedido_->GetCodCliente(), EmpresaDAV())
                    : banco.BuscaItensOrcamento(orcamento_->GetCodigo(), EmpresaDAV());
        dav.itens = itens.get();
        if (pedido_ && Ligado(pedido_->GetFaturado()))
            dav.faturamento = pedido_->GetEnceFat();
        linhas = LinhasDAVImpresso(dav);
    } catch (const std::exception&) {
        return false;
    }
    // Outside the try on purpose of scope: only a failure while reading or building the text is
    // turned into false here.
    return ControlePDV()->ImprimeRelatorioGerencial(linhas);
}
