/*
 * Runs the dialog that imports an order into the current sale. CarregaPedido finds the order and
 * its customer and fills the fields; btOkClick repeats that load, reads the items to sell, passes
 * the order to the closing record and hands the items to the sale queue. numeroPedido_ keeps the
 * order's own code for the item lookups, because the field shows it zero-filled. The items read
 * while loading serve only the count and the groups.
 */
#include "closing/importacoes/forms/ImportPed.h"

#include "closing/importacoes/EncerramentoAtual.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

// The search, the order lookup and the item lookup all take this type and must agree on it, or a
// chosen order would not be found again.
const QString kTipoPedido = QStringLiteral("55");
constexpr int kDigitados = 8;
constexpr int kPedidoImportando = 21;
constexpr int kPedidoImportado = 22;

} // namespace

TFImportPed::TFImportPed(QWidget* parent) : TImportacaoDialogo(parent)
{
    setObjectName(QStringLiteral("FImportPed"));
    setWindowTitle(QStringLiteral("Importação de Pedidos"));
    // The field also shows the number zero-filled to 10, so only typing is held to 8.
    CodPedido = NovoCampo(this, "CodPedido", 10);
    CampoMaiusculo(CodPedido);
    carga_ = NovosCamposCarga("DataPedido", "Cliente", "TotalPedido");
    DataPedido = carga_.data;
    Cliente = carga_.cliente;
    TotalPedido = carga_.total;
    LbNumItens = carga_.rotuloItens;
    NumeroItens = carga_.itens;
    Observacao = new QPlainTextEdit(this);
    Observacao->setObjectName(QStringLiteral("Observacao"));
    Observacao->setReadOnly(true);
    Observacao->setFocusPolicy(Qt::NoFocus);
    Observacao->setMaximumHeight(60);
    // Hidden from the start and only ever hidden again.
    LbEmpresa->hide();
    CodEmpresa->hide();
    MostraEmpresa->hide();

    auto* grade = new QGridLayout;
    const int linha = MontaCarga(grade, 0, QStringLiteral("Pedido:"), CodPedido, carga_);
    grade->addWidget(Rotulo(QStringLiteral("Observação:")), linha, 0);
    grade->addWidget(Observacao, linha, 1, 1, 3);
    Monta(grade);
    resize(560, 300);

    // AjustaCamposWeb: the web system's orders carry no item count or groups here.
    if (ParamsEcf()->ParamEcf.UsaSistemaWeb) {
        LbNumItens->hide();
        NumeroItens->hide();
    }
    connect(btOk, &QPushButton::clicked, this, &TFImportPed::btOkClick);
    connect(btCanc, &QPushButton::clicked, this, &QDialog::reject);
    connect(CodPedido, &QLineEdit::textEdited, this, &TFImportPed::CampoMudou);
    DefineVerificacao(CodPedido, [this] { return CarregaPedido(); });
    CodPedido->setFocus();
}

TFImportPed::~TFImportPed() = default;

// Connected to textEdited, which setText does not emit, so cutting the text here does not call
// this method again. A ninth typed character is dropped.
void TFImportPed::CampoMudou(const QString& texto)
{
    if (texto.size() > kDigitados)
        CodPedido->setText(texto.left(kDigitados));
    // Tested on the field, not on the argument. Only an emptied field clears the order shown; a
    // partial edit leaves it until the next load.
    if (CodPedido->text().isEmpty()) {
        Cliente->clear();
        DataPedido->clear();
        Observacao->clear();
        LimpaTotais(carga_);
    }
}

void TFImportPed::LimpaCarga()
{
    CodPedido->clear();
    CodPedido->setFocus();
    Cliente->clear();
    DataPedido->clear();
    LimpaTotais(carga_);
}

bool TFImportPed::CarregaPedido()
{
    if (!ValidaEmpresa())
        return false;
    if (BancoSql() && CodPedido->text().trimmed().isEmpty()) {
        const QString escolhido = Dialogos::PesquisaPedido.Abre(Empresa(), kTipoPedido);
        if (escolhido.isEmpty())
            return false;
        CodPedido->setText(escolhido);
    }
    // The field shows what it loaded zero-filled to 10; the lookups take the last 8.
    const QString campo = CodPedido->text().trimmed();
    // A shown "0012345678" is looked up as "12345678", while a typed "1234" goes through
    // unchanged. This lets OK reload an order that the field already shows padded.
    const QString numero = campo.size() == 10 ? campo.mid(2, 8) : campo;
    TDmPdvFisc& banco = *DmPdvFisc();
    pedido_ = banco.BuscaPedido(kTipoPedido, numero, Empresa());
    std::unique_ptr<TCliente> cliente;
    if (pedido_)
        cliente = banco.BuscaCliente(pedido_->GetCodCliente());
    // Covers both a missing order and an order whose customer is not found; either way no order is
    // kept.
    if (!cliente) {
        pedido_.reset();
        LimpaCarga();
        return false;
    }
    // Saved unpadded, and apart from pedido_, for the item lookups here and in btOkClick.
    numeroPedido_ = pedido_->GetCodigo();
    CodPedido->setText(Funcoes()->PreencheZeros(numeroPedido_, 10));
    Cliente->setText(pedido_->GetNomeCliente());
    DataPedido->setText(pedido_->GetData());
    TotalPedido->setText(FormataMascaraBr(QStringLiteral("###,###,##0.00"), pedido_->GetTotal()));
    MostraPrazo(pedido_->GetCodPrazo());
    Observacao->setPlainText(pedido_->GetObservacao());
    // Stops before the item query, so with the web system a missing item list is noticed only on
    // OK.
    if (ParamsEcf()->ParamEcf.UsaSistemaWeb)
        return true;
    const QString codCliente = pedido_->GetCodCliente();
    auto itens = banco.BuscaItensPedido(numeroPedido_, kTipoPedido, codCliente, Empresa());
    // A missing list counts as 0 and does not fail the load; btOkClick is where an order without
    // items is refused.
    NumeroItens->setText(QString::number(itens ? itens->NumeroItens() : 0));
    QString grupos;
    if (itens)
        banco.BuscaGruposProdutos(*itens, grupos);
    MostraGrupos(grupos);
    return true;
}

void TFImportPed::HabilitaCampos(bool habilitados)
{
    CodPedido->setEnabled(habilitados);
    btOk->setEnabled(habilitados);
    btCanc->setEnabled(habilitados);
}

void TFImportPed::btOkClick()
{
    if (!btOk->isEnabled())
        return;
    // Runs while the dialog is still enabled, since an empty number may open the search from here.
    if (!CarregaPedido()) {
        HabilitaCampos(true);
        return;
    }
    HabilitaCampos(false);
    // Disables the whole window as well as the fields, so the events processed below cannot bring
    // input to it.
    setEnabled(false);
    // A database that fails on the way must not leave the dialog dead in front of the sale.
    const auto reabilita = qScopeGuard([this] {
        setEnabled(true);
        HabilitaCampos(true);
    });
    QCoreApplication::processEvents();
    TDmPdvFisc& banco = *DmPdvFisc();
    auto itens = banco.BuscaItensPedido(numeroPedido_, kTipoPedido, pedido_->GetCodCliente(), Empresa());
    if (!itens || itens->NumeroItens() == 0) {
        HabilitaCampos(true);
        QCoreApplication::processEvents();
        MostraMensagem(QStringLiteral("Não foram encontrados ítens para serem impressos!"), mtAlerta);
        // The window must be enabled again before CodPedido can take the focus; the guard would do
        // it only after the return.
        setEnabled(true);
        Cliente->clear();
        MostraGrupos(QString());
        DataPedido->clear();
        CodPedido->setFocus();
        return;
    }
    TEncerramento& enc = EncerramentoAtual();
    enc.SetTipoOperacao(banco.BuscaTipoOperacao(ParamsEcf()->ParamEcf.CdOperImp));
    // Customer and media codes are read before the order is moved, as pedido_ is null from then
    // on.
    const QString cliente = pedido_->GetCodCliente();
    enc.SetCodMidia(pedido_->GetCodMidia());
    enc.SetPedido(std::move(pedido_));
    enc.SetCliente(banco.BuscaCliente(cliente));
    // The window stays disabled during this call; the guard enables it again on return or on an
    // exception.
    EntregaEAguarda(*itens, kPedidoImportando, kPedidoImportado);
}
