/*
 * Edits the customer of a closing record on one of two pages: the general register data, or the
 * fuel-station data with the vehicle. The record is filled directly: CarregaCampos copies it to
 * the fields and keeps a snapshot, and OK writes the fields back before trying to save the
 * customer. A refused save reloads the stored customer, or the snapshot if none is found, and
 * leaves the dialog open. The code field cannot be edited, yet it is the key for reloading and the
 * code finally put on the customer.
 */
#include "closing/encerramento/forms/InfClienteAv.h"

#include "closing/encerramento/InfClienteAvRegras.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Must differ from QDialog's Rejected (0) and Accepted (1), so that Informa can tell leaving from
// cancelling.
constexpr int kResultadoSair = 2;
// Used both to show and to parse the birth date, so it has to match the field's 99/99/9999 mask.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The field takes the layout's parent widget, which is null while the layout is not yet installed;
// it is then adopted when the layout is.
QLineEdit* Linha(QFormLayout* layout, const QString& rotulo, const char* nome, int tamanho = 0)
{
    QLineEdit* campo = NovoCampo(layout->parentWidget(), nome, tamanho);
    layout->addRow(rotulo, campo);
    return campo;
}

} // namespace

// Keeps a reference to the closing record, which therefore has to outlive the dialog.
TFInfClienteAv::TFInfClienteAv(TEncerramento& encerramento, bool vendaContrato, QWidget* parent)
    : PosDialog(parent), encerramento_(encerramento), vendaContrato_(vendaContrato),
      posto_(ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S"))
{
    setObjectName(QStringLiteral("FInfClienteAv"));
    setWindowTitle(QStringLiteral("Informar Dados do Cliente"));
    // From here on Cliente() may dereference without a test.
    if (!encerramento_.GetCliente())
        encerramento_.SetCliente(std::make_unique<TCliente>());
    auto* topo = new QFormLayout;
    CodCLiente = NovoCampo(this, "CodCLiente");
    CodCLiente->setReadOnly(true);
    CodCLiente->setFocusPolicy(Qt::NoFocus);
    topo->addRow(QStringLiteral("Código"), CodCLiente);
    paginas_ = new QStackedWidget(this);
    PagCliente = new QWidget(paginas_);
    PagCliente->setObjectName(QStringLiteral("PagCliente"));
    PagPosto = new QWidget(paginas_);
    PagPosto->setObjectName(QStringLiteral("PagPosto"));
    // Both pages are built whichever one is shown, as code such as the focus choice below reads a
    // fuel-station field in either case.
    CriaPaginaCliente(PagCliente);
    CriaPaginaPosto(PagPosto);
    paginas_->addWidget(PagCliente);
    paginas_->addWidget(PagPosto);
    // The other page is disabled as well as hidden, so OK skips its checks.
    paginas_->setCurrentWidget(Posto() ? PagPosto : PagCliente);
    (Posto() ? PagCliente : PagPosto)->setEnabled(false);

    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("&Cancelar"));
    BtRestaurar = NovoBotao(this, "BtRestaurar", QStringLiteral("&Restaurar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    connect(btOk, &QPushButton::clicked, this, &TFInfClienteAv::Ok);
    connect(btCanc, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtRestaurar, &QPushButton::clicked, this, &TFInfClienteAv::BtRestaurarClick);
    connect(BtSair, &QPushButton::clicked, this, &TFInfClienteAv::BtSairClick);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btOk, btCanc, BtRestaurar, BtSair})
        botoes->addWidget(b);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(paginas_);
    tudo->addLayout(botoes);

    // Has to come before the focus choice, which depends on whether the loaded name is empty.
    CarregaCampos();
    const bool nomeVazio = edtNomePosto->text().isEmpty();
    (Posto() ? (nomeVazio || vendaContrato_ ? edtNomePosto : edtPlaca) : Nome)->setFocus();
}

void TFInfClienteAv::CriaPaginaCliente(QWidget* pagina)
{
    auto* campos = new QFormLayout(pagina);
    // As long as the register's columns hold: a new customer's address also fills the
    // billing one, which is the narrowest.
    Nome = Linha(campos, QStringLiteral("Nome"), "Nome", 60);
    Endereco = Linha(campos, QStringLiteral("Endereço"), "Endereco", 50);
    Bairro = Linha(campos, QStringLiteral("Bairro"), "Bairro", 30);
    Estado = Linha(campos, QStringLiteral("UF"), "Estado", 2);
    CodCidade = NovoCampo(pagina, "CodCidade", 7); // as wide as the register keeps it, so a stored code is never cut
    MostraCidade = new QComboBox(pagina);
    MostraCidade->setObjectName(QStringLiteral("MostraCidade"));
    auto* cidade = new QHBoxLayout;
    cidade->addWidget(CodCidade);
    cidade->addWidget(MostraCidade, 1);
    campos->addRow(QStringLiteral("Cidade"), cidade);
    CEP = Linha(campos, QStringLiteral("CEP"), "CEP");
    // The mask keeps its hyphen in the field's text, even when nothing was typed, so GravaCliente
    // strips it.
    CEP->setInputMask(QStringLiteral("99999-999;_"));
    CnpjCpf = Linha(campos, QStringLiteral("CNPJ/CPF"), "CnpjCpf", 18);
    InscEst = Linha(campos, QStringLiteral("Insc. Estadual"), "InscEst", 20);
    DataNascimento = Linha(campos, QStringLiteral("Data de Nascimento"), "DataNascimento");
    DataNascimento->setInputMask(QStringLiteral("99/99/9999;_"));

    cidades_ = new CodeLookupWidget(CodCidade, MostraCidade);
    // This signal also comes when the field is left unchanged, hence the comparison in EstadoExit.
    connect(Estado, &QLineEdit::editingFinished, this, &TFInfClienteAv::EstadoExit);
    DefineVerificacao(CodCidade, [this] { return CodCidadeExit(); });
    DefineVerificacao(DataNascimento, [this] {
        return ValidaData(*Funcoes(), DataNascimento, QStringLiteral("Data de Nascimento"), false);
    });
}

void TFInfClienteAv::CriaPaginaPosto(QWidget* pagina)
{
    // Created without a parent, so its fields get theirs only when the page's layout takes it in
    // at the end.
    auto* campos = new QFormLayout;
    edtNomePosto = Linha(campos, QStringLiteral("Nome"), "edtNomePosto", 37);
    edtCPF_CNPJPosto = Linha(campos, QStringLiteral("CPF/CNPJ"), "edtCPF_CNPJPosto", 14);
    edtInscEstPosto = Linha(campos, QStringLiteral("Insc. Estadual"), "edtInscEstPosto", 15);
    edtEnderecoPosto = Linha(campos, QStringLiteral("Endereço"), "edtEnderecoPosto", 39);
    edtBairroPosto = Linha(campos, QStringLiteral("Bairro"), "edtBairroPosto", 20);
    edtCidadePosto = Linha(campos, QStringLiteral("Cidade"), "edtCidadePosto", 20);
    edtUFPosto = Linha(campos, QStringLiteral("UF"), "edtUFPosto", 2);
    auto* veiculo = new QGroupBox(QStringLiteral("Veículo"), pagina);
    auto* dadosVeiculo = new QFormLayout(veiculo);
    edtPlaca = Linha(dadosVeiculo, QStringLiteral("Placa"), "edtPlaca", 8);
    edtKM = Linha(dadosVeiculo, QStringLiteral("KM"), "edtKM", 6);
    // Limits the field to digits, six at most, and accepts it empty.
    edtKM->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtKM));
    edtMotorista = Linha(dadosVeiculo, QStringLiteral("Motorista"), "edtMotorista", 30);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addWidget(veiculo);
}

// Runs the dialog modally. Anything other than OK or the leave button, Esc included, counts as
// cancelled.
ResultadoInfCliente TFInfClienteAv::Informa()
{
    const int resultado = exec();
    if (resultado == QDialog::Accepted)
        return ResultadoInfCliente::Ok;
    return resultado == kResultadoSair ? ResultadoInfCliente::Sair : ResultadoInfCliente::Cancelar;
}

// Fetches the customer on every call because RestauraCliente replaces the object; a reference kept
// across that call would dangle.
TCliente& TFInfClienteAv::Cliente() const
{
    return *encerramento_.GetCliente();
}

QLineEdit* TFInfClienteAv::CampoNome() const
{
    return Posto() ? edtNomePosto : Nome;
}

void TFInfClienteAv::CarregaCampos()
{
    // A copy, not a reference, so later edits to the record do not alter it. After a restore it
    // holds the restored customer.
    carregado_ = Cliente();
    CodCLiente->setText(carregado_.GetCodCliente());
    if (Posto())
        CarregaPosto();
    else
        CarregaCliente();
}

void TFInfClienteAv::CarregaCliente()
{
    const TCliente& c = Cliente();
    Nome->setText(c.GetNome());
    Endereco->setText(c.GetEndereco());
    Bairro->setText(c.GetBairro());
    Estado->setText(c.GetEstado());
    CodCidade->setText(c.GetCodCidade());
    CEP->setText(c.GetCep());
    CnpjCpf->setText(c.GetCGCCPF());
    InscEst->setText(c.GetInscEst());
    // A customer without a valid date gives an empty text, which leaves the mask blank.
    DataNascimento->setText(c.GetDataNascimento().toString(kFormatoData));
    ConfiguraCidades(c.GetEstado());
}

// Here the city is free text taken from the description, with no code or list, and the vehicle
// data comes from the closing record rather than the customer.
void TFInfClienteAv::CarregaPosto()
{
    const TCliente& c = Cliente();
    edtNomePosto->setText(c.GetNome());
    edtCPF_CNPJPosto->setText(c.GetCGCCPF());
    edtInscEstPosto->setText(c.GetInscEst());
    edtEnderecoPosto->setText(c.GetEndereco());
    edtBairroPosto->setText(c.GetBairro());
    edtCidadePosto->setText(c.GetDescCidade());
    edtUFPosto->setText(c.GetEstado());
    edtKM->setText(encerramento_.GetKm());
    edtPlaca->setText(encerramento_.GetPlaca());
    edtMotorista->setText(encerramento_.GetMotorista());
}

void TFInfClienteAv::ConfiguraCidades(const QString& estado)
{
    // Remembers which state the list belongs to, so that EstadoExit can tell a real change from
    // merely passing through the field.
    estadoCidades_ = estado;
    cidades_->Configura(DmPdvFisc()->ConfiguraLookupCidades(estado));
}

// Leaving the state unchanged keeps the city: only another state's list empties it.
void TFInfClienteAv::EstadoExit()
{
    if (Estado->text() == estadoCidades_)
        return;
    // The old code belongs to the previous state's list, so it goes before the new list is loaded.
    CodCidade->clear();
    ConfiguraCidades(Estado->text());
}

// Enter on an empty code opens the list for the operator to pick the city there; OK
// lets an empty code pass.
bool TFInfClienteAv::CodCidadeExit()
{
    const int tecla = UltimaTecla();
    // False keeps the operator on the field, and happens only when Enter was pressed and the
    // lookup took it over.
    if (CodCidade->text().trimmed().isEmpty())
        return !((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && cidades_->Enter());
    // The normalized code goes back into the field first, so the test below looks up that form and
    // not the one typed.
    CodCidade->setText(CodigoCidadeCadastro(CodCidade->text(), *ParamsEcf()));
    if (cidades_->Logica().Atual() >= 0)
        return true;
    Alerta(QStringLiteral("Cidade não cadastrada !"));
    CodCidade->setFocus();
    return false;
}

void TFInfClienteAv::GravaCliente()
{
    TCliente& c = Cliente();
    c.SetNome(Nome->text());
    c.SetEndereco(Endereco->text());
    c.SetCodCidade(CodCidade->text());
    // The combo's text counts only while the code matches a row; otherwise the description is
    // emptied rather than left with another city's name.
    c.SetDescCidade(cidades_->Logica().Atual() >= 0 ? MostraCidade->currentText() : QString());
    c.SetCGCCPF(CnpjCpf->text());
    c.SetInscEst(InscEst->text());
    c.SetEstado(Estado->text());
    c.SetBairro(Bairro->text());
    // 12345-678 is stored as 12345678, and an untouched field as an empty text.
    c.SetCep(CEP->text().remove(QLatin1Char('-'))); // the mask's literal is not kept
    const QDate nascimento = QDate::fromString(DataNascimento->text(), kFormatoData);
    // A blank or impossible date, such as 31/02/2000, leaves the customer's present date as it
    // was.
    if (nascimento.isValid())
        c.SetDataNascimento(nascimento);
}

void TFInfClienteAv::GravaPosto()
{
    TCliente& c = Cliente();
    // Saving sees this fixed code; once it succeeds, PodeConfirmar replaces it with the one in the
    // code field.
    c.SetCodCliente(QStringLiteral("P"));
    c.SetNome(edtNomePosto->text());
    c.SetCGCCPF(edtCPF_CNPJPosto->text());
    c.SetInscEst(edtInscEstPosto->text());
    c.SetEndereco(edtEnderecoPosto->text());
    c.SetDescCidade(edtCidadePosto->text());
    c.SetEstado(edtUFPosto->text());
    c.SetBairro(edtBairroPosto->text());
    encerramento_.SetPlaca(edtPlaca->text());
    encerramento_.SetMotorista(edtMotorista->text());
    encerramento_.SetKm(edtKM->text());
}

void TFInfClienteAv::GravaCampos()
{
    if (Posto())
        GravaPosto();
    else
        GravaCliente();
}

// Writes the fields into the record first, because the save works on the customer object and not
// on the widgets. Returning false keeps the dialog open.
bool TFInfClienteAv::PodeConfirmar()
{
    GravaCampos();
    MensagemStatus(45);
    const GravacaoCliente gravacao = GravaClienteVenda(Cliente(), *DmPdvFisc(), ParamsEcf()->ParamEcf.GravaCliente);
    MensagemStatus(20);
    if (gravacao == GravacaoCliente::Recusada) {
        // The typed values are already in the record at this point, so a refusal has to replace
        // the customer and not just the fields.
        RestauraCliente();
        CampoNome()->setFocus();
        return false;
    }
    if (gravacao == GravacaoCliente::Cadastrado) {
        // A newly registered customer may have received another code and name. The code field must
        // be refreshed before the last step copies it back, or the old code would overwrite the
        // new one.
        CodCLiente->setText(Cliente().GetCodCliente());
        CampoNome()->setText(Cliente().GetNome());
    }
    Cliente().SetCodCliente(CodCLiente->text());
    return true;
}

// The customer as stored under the code shown; the loaded values when the database
// has none (a customer typed for this sale only).
void TFInfClienteAv::RestauraCliente()
{
    std::unique_ptr<TCliente> lido = DmPdvFisc()->BuscaCliente(CodCLiente->text());
    // The snapshot is copied, not moved, so it stays usable, and the closing record owns whichever
    // customer it gets.
    encerramento_.SetCliente(lido ? std::move(lido) : std::make_unique<TCliente>(carregado_));
    // Refreshes the fields from the new object and takes a new snapshot of it.
    CarregaCampos();
}

// Discards what was typed but leaves the dialog open for further editing.
void TFInfClienteAv::BtRestaurarClick()
{
    RestauraCliente();
}

void TFInfClienteAv::BtSairClick()
{
    // Ends the dialog without PodeConfirmar, so the fields are neither checked nor written to the
    // record on this path.
    done(kResultadoSair);
}
