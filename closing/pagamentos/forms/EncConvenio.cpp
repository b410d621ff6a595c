/*
 * Collects agreement payments one after another in a dialog that stays open while an amount
 * remains. Each OK checks the fields, refuses a repeated agreement, stores a TConvenio in the
 * sale's list and lowers restante_, the balance in cents that also survives from one opening to
 * the next. AtualizaDadosConvenio adapts the fields to the chosen code, both when the code field
 * is left and when the lookup reports a choice. For the Farmácia Popular agreement an
 * authorisation step comes before the value is read, as it replaces both the value and the
 * balance. Agreements are stored at each OK, so cancelling later does not remove them.
 */
#include "closing/pagamentos/forms/EncConvenio.h"

#include "closing/kit/ChaveDocumento.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/AutorizacaoFarmaciaPopular.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Fills both holder fields for the programme's agreement, and is also how AtualizaDadosConvenio
// later recognises that the fields hold this text and not something typed.
const QString kFarmaPop = QStringLiteral("FARMAPOP");

void LigaMaiusculas(QLineEdit* campo)
{
    // textEdited fires for the user's edits but not for setText, so the handler does not call
    // itself. setText sends the cursor to the end, hence the saved position; without it, typing in
    // the middle of a word would jump.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& texto) {
        const int cursor = campo->cursorPosition();
        campo->setText(texto.toUpper());
        campo->setCursorPosition(cursor);
    });
}

} // namespace

TFEncConvenio::TFEncConvenio(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncConvenio"));
    // OK runs its own order (the programme check comes before any field), so F4 is taken
    // here instead of by the key navigator.
    DefineTeclaOk(0);
    CodConvenio = NovoCampo(this, "CodConvenio", 4);
    MostraConvenio = new QComboBox(this);
    MostraConvenio->setObjectName(QStringLiteral("MostraConvenio"));
    convenios_ = new CodeLookupWidget(CodConvenio, MostraConvenio);
    convenios_->Configura(DmPdvFisc()->ConfiguraLookupConvenios());
    LblMatricula = new QLabel(QStringLiteral("Matrícula:"), this);
    LblMatricula->setObjectName(QStringLiteral("LblMatricula"));
    Matricula = NovoCampo(this, "Matricula", 12);
    Conveniado = NovoCampo(this, "Conveniado", 50);
    LigaMaiusculas(Matricula);
    LigaMaiusculas(Conveniado);
    VlrConv = new TNumEdit(this);
    VlrConv->setObjectName(QStringLiteral("VlrConv"));
    VlrConv->SetDecimals(2);
    // With a DBF database the value cannot be edited, so each agreement takes the amount the
    // dialog puts there. The comparison ignores the case of the setting.
    VlrConv->setEnabled(ParamsEcf()->Conexao.DATABASE.toUpper() != QLatin1String("DBF"));
    VlrRestante = new TNumEdit(this);
    VlrRestante->setObjectName(QStringLiteral("VlrRestante"));
    VlrRestante->SetDecimals(2);
    VlrRestante->setReadOnly(true);
    VlrRestante->setFocusPolicy(Qt::NoFocus);

    auto* codigo = new QHBoxLayout;
    codigo->addWidget(CodConvenio);
    codigo->addWidget(MostraConvenio, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Convênio:"), codigo);
    campos->addRow(LblMatricula, Matricula);
    campos->addRow(QStringLiteral("Conveniado:"), Conveniado);
    campos->addRow(QStringLiteral("Valor:"), VlrConv);
    campos->addRow(QStringLiteral("Valor Restante:"), VlrRestante);
    BtOkConv = NovoBotao(this, "BtOkConv", QStringLiteral("F4 - &Ok"));
    BtCancConv = NovoBotao(this, "BtCancConv", QStringLiteral("C&ancelar"));
    connect(BtOkConv, &QPushButton::clicked, this, &TFEncConvenio::BtOkConvClick);
    connect(BtCancConv, &QPushButton::clicked, this, &QDialog::reject);
    DefineAtalho(QLatin1Char('O'), [this] { BtOkConv->click(); });
    DefineAtalho(QLatin1Char('A'), [this] { BtCancConv->click(); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOkConv);
    botoes->addWidget(BtCancConv);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);

    // The same three checks run again in BtOkConvClick, because F4 can be pressed without leaving
    // the field being typed.
    DefineVerificacao(CodConvenio, [this] { return CodConvenioExit(); });
    DefineVerificacao(Matricula, [this] { return MatriculaExit(); });
    DefineVerificacao(Conveniado, [this] { return ConveniadoExit(); });
    connect(convenios_, &CodeLookupWidget::Escolhido, this, &TFEncConvenio::AtualizaDadosConvenio);
    resize(520, 220);
}

TColConvenios& TFEncConvenio::Convenios() const
{
    return *ImpressoraFiscal()->Encerramento()->GetConvenios();
}

void TFEncConvenio::AtualizaTitulo()
{
    // The number is that of the agreement about to be entered: with two already listed the title
    // shows 3.
    setWindowTitle(QStringLiteral("Pagamento com Convênio (%1)").arg(Convenios().Count() + 1));
}

qint64 TFEncConvenio::InformaConvenios(qint64 restante)
{
    LimpaCampos();
    // A later agreement of the sale starts from what this dialog showed, not the caller's.
    VlrConv->SetValue(Convenios().Vazia() ? restante / 100.0 : restante_ / 100.0);
    // Set only after VlrConv has read the old balance. With one agreement listed, an old balance
    // of 3000 and a restante of 5000, VlrConv shows 30,00 and VlrRestante 50,00.
    restante_ = restante;
    VlrRestante->SetValue(restante / 100.0);
    AtualizaTitulo();
    CodConvenio->setFocus();
    exec();
    // How the dialog closed makes no difference, since the list is already up to date. Agreements
    // of 40,00 and 25,00 give 6500, including those from an earlier opening.
    return EmCentavos(Convenios().Total());
}

bool TFEncConvenio::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(alvo);
    // The window test leaves F4 alone when it is meant for another window. click() does nothing on
    // a disabled button, so the key obeys the same state as the mouse.
    if (widget && widget->window() == this && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4) {
        BtOkConv->click();
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFEncConvenio::LimpaCampos()
{
    for (QLineEdit* campo : {CodConvenio, Matricula, Conveniado})
        campo->clear();
    // The programme's agreement locks these two fields, so clearing has to unlock them. VlrConv is
    // left untouched; callers that need a new amount set it themselves.
    Matricula->setEnabled(true);
    Conveniado->setEnabled(true);
    LblMatricula->setText(QStringLiteral("Matrícula:"));
}

bool TFEncConvenio::Farmacia() const
{
    const QString farmacia = ParamsEcf()->ParaCad.ConvenioFarmacia;
    // Without the emptiness test, a blank code would match an unconfigured agreement and be
    // treated as the programme's.
    return !farmacia.isEmpty() && CodConvenio->text().trimmed() == farmacia;
}

bool TFEncConvenio::CodConvenioExit()
{
    // When Enter() returns true the check fails without an alert or a database search.
    if (convenios_->Enter())
        return false;
    const std::unique_ptr<TConvenio> convenio = DmPdvFisc()->BuscaConvenio(CodConvenio->text().trimmed());
    if (!convenio || convenio->GetCodConvenio().trimmed().isEmpty()) {
        Alerta(QStringLiteral("Codigo não encontrado!"));
        return false;
    }
    // The code as stored replaces what was typed before AtualizaDadosConvenio compares it with the
    // configured codes.
    CodConvenio->setText(convenio->GetCodConvenio());
    AtualizaDadosConvenio();
    return true;
}

void TFEncConvenio::AtualizaDadosConvenio()
{
    const QString codigo = CodConvenio->text().trimmed();
    if (Farmacia()) {
        Matricula->setText(kFarmaPop);
        Conveniado->setText(kFarmaPop);
        Matricula->setEnabled(false);
        Conveniado->setEnabled(false);
    } else {
        // Only the programme's filler text is wiped. A registration typed by the operator survives
        // a change from one ordinary agreement to another.
        if (Matricula->text() == kFarmaPop) {
            Matricula->clear();
            Conveniado->clear();
            MostraConvenio->setFocus();
        }
        Matricula->setEnabled(true);
        Conveniado->setEnabled(true);
    }
    const QString ctf = ParamsEcf()->ParaPosto.CodConvenioCTF;
    // The emptiness test keeps a blank code from matching a blank setting, which would show the
    // vehicle label for no agreement.
    LblMatricula->setText(!codigo.isEmpty() && codigo == ctf ? QStringLiteral("Veículo:")
                                                             : QStringLiteral("Matrícula:"));
}

bool TFEncConvenio::MatriculaExit()
{
    if (!Matricula->text().trimmed().isEmpty())
        return true;
    // The message takes its field name from the label, so it follows the switch between Matrícula
    // and Veículo.
    Alerta(QStringLiteral(" O campo ") + LblMatricula->text() + QStringLiteral(" não pode ficar em Branco."));
    return false;
}

bool TFEncConvenio::ConveniadoExit()
{
    if (!Conveniado->text().trimmed().isEmpty())
        return true;
    Alerta(QStringLiteral("O Conveniado não pode ficar em Branco."));
    return false;
}

void TFEncConvenio::BtOkConvClick()
{
    if (Farmacia() && !TemItensDoPrograma(*ColProdutos())) {
        Informa(QStringLiteral("Não existem itens de farmácia popular na venda.\rO convênio não poderá ser usado."));
        LimpaCampos();
        CodConvenio->setFocus();
        return;
    }
    const std::pair<QWidget*, bool (TFEncConvenio::*)()> campos[] = {{CodConvenio, &TFEncConvenio::CodConvenioExit},
                                                                     {Matricula, &TFEncConvenio::MatriculaExit},
                                                                     {Conveniado, &TFEncConvenio::ConveniadoExit}};
    for (const auto& [campo, verifica] : campos)
        if (!(this->*verifica)()) {
            // With the programme's agreement two of the fields are disabled, and a disabled widget
            // cannot take the focus.
            if (campo->isEnabled())
                campo->setFocus();
            return;
        }
    const QString codigo = CodConvenio->text().trimmed();
    const TColConvenios& convenios = Convenios();
    for (int i = 0; i < convenios.Count(); ++i)
        if (convenios.GetItem(i)->GetCodConvenio() == codigo) {
            Informa(QStringLiteral("Convênio já informado!"));
            CodConvenio->setFocus();
            return;
        }
    // Zero passes: nothing is added and the balance stays, so the dialog remains open if an amount
    // is still due.
    if (VlrConv->Value() < 0) {
        Erro(QStringLiteral("Valor não pode ser inferior a zero."));
        VlrConv->setFocus();
        return;
    }
    // Must run before the value is read, as it overwrites VlrConv and restante_. With items
    // netting 80,00 and 30,00 authorised, valor becomes 3000 and the balance 8000 - 3000 = 5000.
    if (Farmacia() && !FarmaciaPopular())
        return;
    const qint64 valor = EmCentavos(VlrConv->Value());
    if (valor > 0)
        Adiciona(valor);
    restante_ -= valor;
    // The dialog closes once nothing is left. From 10000, an OK of 6000 leaves 4000, which is then
    // offered as the next agreement's value.
    if (restante_ <= 0) {
        accept();
        return;
    }
    LimpaCampos();
    AtualizaTitulo();
    VlrRestante->SetValue(restante_ / 100.0);
    VlrConv->SetValue(restante_ / 100.0);
    CodConvenio->setFocus();
}

// The patient confirmed replaces the process-wide client, so the closing's confirmation
// and the start of the next sale see this prescription.
bool TFEncConvenio::FarmaciaPopular()
{
    // The scope operator is required: inside the class the bare name means this method, not the
    // global function that gives the current client.
    TFarmaciaPopular* atual = ::FarmaciaPopular();
    bool ativo = false;
    if (atual) {
        // The guard covers just the ProgramaAtivo call and ends before any message opens.
        TGuardaOperacao guarda({BtOkConv, BtCancConv});
        ativo = atual->ProgramaAtivo();
    }
    if (!ativo) {
        Informa(QStringLiteral("Farmácia Popular não está ativa."));
        return false;
    }
    // Reached only when ativo is true, which implies atual is not null. If the patient dialog is
    // cancelled, the new client is discarded and the installed one stays.
    std::unique_ptr<TFarmaciaPopular> novo = atual->NovoCliente();
    if (!DialogosFechamento::InformaPaciente.Abre(*novo))
        return false;
    Contexto().InstalaFarmaciaPopular(std::move(novo));
    TColProdutos& fila = *ColProdutos();
    // The client is fetched again because atual refers to the one just replaced.
    if (!AutorizaFarmaciaPopular(*::FarmaciaPopular(), fila))
        return false;
    VlrConv->SetValue(ValorAutorizado(fila));
    restante_ = EmCentavos(fila.TotalLiquido());
    VlrRestante->SetValue(restante_ / 100.0);
    return true;
}

// Each agreement keeps its own value as its receivable amount.
void TFEncConvenio::Adiciona(qint64 valor)
{
    // A fresh record is read for each agreement, as the list takes ownership of it. Nothing is
    // added if the search comes back empty.
    std::unique_ptr<TConvenio> convenio = DmPdvFisc()->BuscaConvenio(CodConvenio->text().trimmed());
    if (!convenio)
        return;
    convenio->SetMatricula(Matricula->text());
    convenio->SetNomeAssociado(Conveniado->text());
    convenio->SetVlrConvenio(valor / 100.0);
    convenio->SetValor(valor / 100.0);
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    TColConvenios& convenios = Convenios();
    // Count() is read before the record joins the list, so the first agreement's key is built with
    // 0 and the second's with 1.
    convenio->SetDocumento(ChaveDocumento(convenios.Count(), ParamsEcf()->LocalConfig.PDV, coo));
    // Called once the value and the document are set, so the instalments are generated from a
    // filled record.
    convenio->GeraParcelas(ImpressoraFiscal()->DataMovimento());
    convenios.Add(std::move(convenio));
}
