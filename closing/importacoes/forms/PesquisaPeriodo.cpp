/*
 * Runs the filter and grid that the quote and order searches share. Pesquisar checks both dates
 * and the customer, then PreencheGrade passes them to the derived class's Busca and shows the
 * model it returns. After the dialog is confirmed, the derived class reads the current row through
 * Escolhido. Checking a customer has an effect outside the dialog, since ConfereCliente also sets
 * it on the current closing.
 */
#include "closing/importacoes/forms/PesquisaPeriodo.h"

#include "closing/importacoes/EncerramentoAtual.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QLineEdit* NovaData(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    campo->setInputMask(QStringLiteral("99/99/9999;_"));
    return campo;
}

// With the input mask an empty date still reads as "//", so the slashes are removed before testing
// for blank.
bool DataVazia(const QLineEdit* campo)
{
    return QString(campo->text()).remove(QLatin1Char('/')).trimmed().isEmpty();
}

// Asked of the printer at each use, so the default dates follow its movement date and not the
// computer's clock.
QDate Movimento()
{
    return ImpressoraFiscal()->DataMovimento();
}

} // namespace

TPesquisaPeriodo::TPesquisaPeriodo(Modelo modelo, QWidget* parent) : SearchDialog(parent), modelo_(std::move(modelo))
{
    setObjectName(QLatin1String(modelo_.objeto));
    setWindowTitle(modelo_.titulo);
    DefineTeclaOk(Qt::Key_F4);
    DataIni = NovaData(this, "DataIni");
    DataFim = NovaData(this, "DataFim");
    CodCliente = NovoCampo(this, "CodCliente", 8);
    MostraCliente = new QLabel(this);
    MostraCliente->setObjectName(QStringLiteral("MostraCliente"));
    MostraCliente->setFrameShape(QFrame::StyledPanel);
    MostraCliente->setMinimumWidth(300);
    Grade()->setObjectName(QLatin1String(modelo_.grade));
    BtConfPesq = NovoBotao(this, "BtConfPesq", QStringLiteral("F9 - Pesquisar"));
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("F4 - &Ok"));
    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));

    auto* filtro = new QGridLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    filtro->addWidget(DataIni, 0, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 0, 2);
    filtro->addWidget(DataFim, 0, 3);
    filtro->addWidget(BtConfPesq, 0, 4);
    filtro->addWidget(new QLabel(QStringLiteral("Cliente:"), this), 1, 0);
    filtro->addWidget(CodCliente, 1, 1);
    filtro->addWidget(MostraCliente, 1, 2, 1, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtLimpar);
    botoes->addStretch();
    botoes->addWidget(BtOk);
    botoes->addWidget(BtSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(Grade(), 1);
    layout->addLayout(botoes);
    resize(720, 420);

    connect(BtConfPesq, &QPushButton::clicked, this, &TPesquisaPeriodo::Pesquisar);
    connect(BtOk, &QPushButton::clicked, this, &TPesquisaPeriodo::Ok);
    connect(BtLimpar, &QPushButton::clicked, this, &TPesquisaPeriodo::Limpar);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for the operator's typing and not for setText, so filling the code from the
    // program leaves the name alone. Without this connection the old name stays beside a code
    // being changed until the next check.
    if (modelo_.limpaNomeAoDigitar)
        connect(CodCliente, &QLineEdit::textEdited, MostraCliente, &QLabel::clear);
    DefineVerificacao(DataIni, [this] { return ValidaData(DataIni, modelo_.diasAntes, QStringLiteral("Ini")); });
    DefineVerificacao(DataFim, [this] { return ValidaData(DataFim, 0, QStringLiteral("Fim")); });
    DefineVerificacao(CodCliente, [this] { return ValidaCliente(); });
    PeriodoPadrao();
    DataIni->setFocus();
}

void TPesquisaPeriodo::PeriodoPadrao()
{
    // With diasAntes 2 and a movement date on the 10th, the period runs from the 8th to the 10th.
    DataIni->setText(Movimento().addDays(-modelo_.diasAntes).toString(kFormatoData));
    DataFim->setText(Movimento().toString(kFormatoData));
}

bool TPesquisaPeriodo::ValidaData(QLineEdit* campo, int diasAntes, const QString& lado)
{
    // A blank date is refilled with its default instead of being refused. The two dates are then
    // checked together, with lado telling which side is being validated.
    if (DataVazia(campo))
        campo->setText(Movimento().addDays(-diasAntes).toString(kFormatoData));
    return ValidaPeriodo(*Funcoes(), DataIni, DataFim, true, lado, QStringLiteral("Data Inicial"),
                         QStringLiteral("Data Final"));
}

bool TPesquisaPeriodo::ValidaCliente()
{
    if (!CodCliente->text().trimmed().isEmpty())
        return ConfereCliente();
    // Only leaving the field asks for a customer; OK with none searches them all.
    if (!EhEnter(UltimaTecla()))
        return true;
    // Closing the picker without a choice still passes, because the customer is optional.
    const QString escolhido = DialogosFechamento::PesquisaClienteEncerramento.Abre();
    if (escolhido.isEmpty())
        return true;
    CodCliente->setText(escolhido);
    return ConfereCliente();
}

// The customer found is the sale's; one not found leaves the sale without a customer.
bool TPesquisaPeriodo::ConfereCliente()
{
    // The pointer is kept because cliente may not be used after the move; from then on the closing
    // holds the customer. A null result is passed on too, which removes any earlier customer from
    // the sale.
    std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(CodCliente->text().trimmed());
    const TCliente* achado = cliente.get();
    EncerramentoAtual().SetCliente(std::move(cliente));
    if (!achado) {
        CodCliente->clear();
        MostraCliente->clear();
        CodCliente->setFocus();
        return false;
    }
    // The field takes the code from the record found, so Busca filters by the stored code and not
    // by what was typed.
    CodCliente->setText(achado->GetCodCliente());
    MostraCliente->setText(achado->GetNome());
    return true;
}

bool TPesquisaPeriodo::Pesquisar()
{
    // The first failure ends the search and leaves the grid with its previous rows.
    if (!ValidaData(DataIni, modelo_.diasAntes, QStringLiteral("Ini"))
        || !ValidaData(DataFim, 0, QStringLiteral("Fim")))
        return false;
    // ConfereCliente is called directly, not ValidaCliente, so searching with an empty customer
    // never opens the picker.
    if (!CodCliente->text().trimmed().isEmpty() && !ConfereCliente())
        return false;
    PreencheGrade();
    Grade()->setFocus();
    return true;
}

void TPesquisaPeriodo::PreencheGrade()
{
    // The dates go to Busca as dd/MM/yyyy text, just as the fields show them.
    DefineFonte(Busca(DataIni->text(), DataFim->text(), CodCliente->text().trimmed()), modelo_.colunas, true);
}

void TPesquisaPeriodo::Limpar()
{
    PeriodoPadrao();
    CodCliente->clear();
    MostraCliente->clear();
    // The source is dropped as well, so a row from the previous search cannot be chosen after the
    // filter is reset.
    DefineFonte(nullptr, modelo_.colunas);
    DataIni->setFocus();
}

QString TPesquisaPeriodo::Escolhido(const QString& campo) const
{
    return LinhaAtual() < 0 ? QString() : Valor(campo).toString();
}

bool TPesquisaPeriodo::eventFilter(QObject* alvo, QEvent* evento)
{
    // F9 is consumed here only for widgets of this window; a key pressed in another dialog, such
    // as the customer picker, goes on to the base.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F9
        && alvo->isWidgetType() && static_cast<QWidget*>(alvo)->window() == this) {
        Pesquisar();
        return true;
    }
    return SearchDialog::eventFilter(alvo, evento);
}
