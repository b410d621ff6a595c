/*
 * Runs the dialog that turns a quote into the current sale. CarregaOrcamento serves both the
 * field's check and the OK button, filling orcamento_, itens_ and the display fields. OK loads
 * again, places the freight, writes the log and moves the quote into the closing record. The items
 * then go to the sale queue, or stay with the quote in an assisted sale. Since OK gives the quote
 * away, each further attempt depends on a fresh load.
 */
#include "closing/importacoes/forms/ImportOrc.h"

#include "closing/importacoes/EncerramentoAtual.h"
#include "closing/importacoes/ImportacaoOrcamento.h"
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
#include <QtWidgets/QPushButton>

namespace {

constexpr int kOrcamentoImportando = 10;
constexpr int kOrcamentoImportado = 11;
constexpr int kStatusVendaAssistida = 37;

} // namespace

TFImportOrc::TFImportOrc(QWidget* parent) : TImportacaoDialogo(parent)
{
    setObjectName(QStringLiteral("FImportOrc"));
    setWindowTitle(QStringLiteral("Importação de Orçamento"));
    CodOrc = NovoCampo(this, "CodOrc", 8);
    carga_ = NovosCamposCarga("DtOrc", "NomeCliente", "TotalOrcamento");
    NomeCliente = carga_.cliente;
    DtOrc = carga_.data;
    TotalOrcamento = carga_.total;
    NumeroItens = carga_.itens;

    auto* grade = new QGridLayout;
    grade->addWidget(LbEmpresa, 0, 0);
    grade->addWidget(CodEmpresa, 0, 1);
    grade->addWidget(MostraEmpresa, 0, 2, 1, 2);
    MontaCarga(grade, 1, QStringLiteral("Orçamento:"), CodOrc, carga_);
    Monta(grade);
    resize(560, 260);

    connect(btOk, &QPushButton::clicked, this, &TFImportOrc::btOkClick);
    connect(btCanc, &QPushButton::clicked, this, [this] {
        CodOrc->clear();
        reject();
    });
    // textEdited fires for typing but not for setText, so the old name and date go as soon as the
    // number is edited, while the load can rewrite the field without clearing them.
    connect(CodOrc, &QLineEdit::textEdited, this, [this] {
        NomeCliente->clear();
        DtOrc->clear();
    });
    DefineVerificacao(CodOrc, [this] { return CarregaOrcamento(); });
    (CodEmpresa->isHidden() ? CodOrc : CodEmpresa)->setFocus();
}

TFImportOrc::~TFImportOrc() = default;

void TFImportOrc::LimpaCarga()
{
    CodOrc->clear();
    CodOrc->setFocus();
    LimpaTotais(carga_);
}

bool TFImportOrc::CarregaOrcamento()
{
    if (!ValidaEmpresa())
        return false;
    // An empty number opens the search only with the SQL back end; otherwise the empty text goes
    // to the lookup below. Leaving the search without a choice fails the load and keeps the fields
    // as they are.
    if (BancoSql() && CodOrc->text().trimmed().isEmpty()) {
        const QString escolhido = Dialogos::PesquisaOrcamento.Abre(Empresa());
        if (escolhido.isEmpty())
            return false;
        CodOrc->setText(escolhido);
    }
    TDmPdvFisc& banco = *DmPdvFisc();
    orcamento_ = banco.BuscaOrcamento(CodOrc->text().trimmed(), Empresa());
    if (!orcamento_) {
        LimpaCarga();
        return false;
    }
    CodOrc->setText(orcamento_->GetCodigo());
    NomeCliente->setText(orcamento_->GetNomeCliente());
    DtOrc->setText(orcamento_->GetData());
    // Lets the quote's heading paint before the item query starts.
    QCoreApplication::processEvents();
    ParamsEcf()->Execucao.ChecaVendaAssistida = false;
    itens_ = banco.BuscaItensOrcamento(orcamento_->GetCodigo(), Empresa());
    if (!itens_) {
        // Comes before LimpaCarga because a disabled field ignores setFocus, and OK has disabled
        // the fields by the time it loads.
        HabilitaCampos(true);
        LimpaCarga();
        return false;
    }
    TotalOrcamento->setText(FormataMascaraBr(QStringLiteral("###,###,##0.00"), orcamento_->GetTotal()));
    NumeroItens->setText(QString::number(itens_->NumeroItens()));
    MostraPrazo(orcamento_->GetCodPrazo());
    QString grupos;
    banco.BuscaGruposProdutos(*itens_, grupos);
    MostraGrupos(grupos);
    return true;
}

void TFImportOrc::HabilitaCampos(bool habilitados)
{
    for (QWidget* w :
         {static_cast<QWidget*>(CodOrc), static_cast<QWidget*>(CodEmpresa), static_cast<QWidget*>(MostraEmpresa),
          static_cast<QWidget*>(btOk), static_cast<QWidget*>(btCanc)})
        w->setEnabled(habilitados);
}

void TFImportOrc::btOkClick()
{
    // btOkClick is public and can be called without the button, so a disabled button has to be
    // checked for here.
    if (!btOk->isEnabled())
        return;
    HabilitaCampos(false);
    // A database that fails on the way must not leave the dialog without its keys.
    const auto reabilita = qScopeGuard([this] { HabilitaCampos(true); });
    if (!CarregaOrcamento()) {
        CodOrc->setFocus();
        return;
    }
    TParamsEcf& p = *ParamsEcf();
    TDmPdvFisc& banco = *DmPdvFisc();
    // Has to precede the log and the handover: the log lines then carry the adjusted discount and
    // surcharge, and the items leave with their final prices.
    RateiaFrete(*orcamento_, *itens_, p, banco, *Funcoes());
    TEncerramento& enc = EncerramentoAtual();
    enc.SetTipoOperacao(banco.BuscaTipoOperacao(p.ParamEcf.CdOperImp));
    for (const QString& linha : LinhasLogOrcamento(*orcamento_))
        Funcoes()->GravaLog(linha);
    // The code is copied and the reference taken before the move below, which leaves orcamento_
    // null.
    const QString cliente = orcamento_->GetCodCliente();
    TOrcamento& orcamento = *orcamento_;
    enc.SetOrcamento(std::move(orcamento_));
    enc.SetCliente(banco.BuscaCliente(cliente));
    if (p.ParamEcf.OrcVendaAssistida) {
        // The reference still reaches the quote, now held by the closing record, so the items are
        // attached there and never enter the sale queue.
        orcamento.SetItens(std::move(itens_));
        p.Execucao.ChecaVendaAssistida = true;
        MensagemStatus(kStatusVendaAssistida);
        QCoreApplication::processEvents();
        accept();
        return;
    }
    EntregaEAguarda(*itens_, kOrcamentoImportando, kOrcamentoImportado);
}
