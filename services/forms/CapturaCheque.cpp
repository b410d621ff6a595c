/*
 * Turns the line typed by a cheque reader into a `TCheque`, with the operator filling in dates,
 * amount and issuer. Each change of `CodBarra` goes through `regras_`; a complete line fills the
 * bank fields and unlocks typing, while a damaged one clears the screen. Leaving a field runs its
 * exit check, which takes a snapshot from `LeCampos`, asks the rules and shows the refusal, if
 * there is one. "Ok" repeats the checks and then tests the credit limit. The widgets are the only
 * store of the cheque being captured, so code that reads them must run after the code that
 * normalises them.
 */
#include "services/forms/CapturaCheque.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/CampoFone.h"
#include "closing/kit/forms/MostraRecusa.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "services/forms/CamposCmc7.h"
#include "services/forms/ConfLeitor.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Each 9 demands a digit and the underscore is the blank shown in its place, so the operator types
// only the digits and the slashes are already there.
const QString kMascaraData = QStringLiteral("99/99/9999;_");

// Builds a date edit on the common field; the mask limits the characters only, so whether the date
// exists is left to the exit checks.
QLineEdit* Data(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    campo->setInputMask(kMascaraData);
    return campo;
}

// The date typed, or empty while the mask holds no digit.
QString TextoData(const QLineEdit* campo)
{
    // An untouched masked field still answers its separators, "//", so testing the text directly
    // for empty would take it for a date. The slashes are removed from a copy just for the test; a
    // typed "01/02/2024" is returned whole, and a half-typed date also comes back as it is.
    QString texto = campo->text();
    return texto.remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : campo->text();
}

} // namespace

// The widgets must exist before the layout places them and before the checks are attached, because
// the member pointers hold nothing until `CriaCampos` runs. The form starts locked, so a cheque
// begins with its line in `CodBarra`.
TFCapturaCheque::TFCapturaCheque(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FCapturaCheque"));
    setWindowTitle(QStringLiteral("Captura de Cheques"));
    // The reader and the operator move with Enter; no key confirms.
    DefineTeclaOk(0);
    CriaCampos();
    CriaLayout();
    connect(CodBarra, &QLineEdit::textChanged, this, &TFCapturaCheque::CodBarraChange);
    DefineVerificacao(CodBarra, [this] { return CodBarraExit(); });
    DefineVerificacao(DtConta, [this] { return DtContaExit(); });
    DefineVerificacao(DtEmissao, [this] { return DtEmissaoExit(); });
    DefineVerificacao(DtEntrada, [this] { return DtEntradaExit(); });
    DefineVerificacao(VlrCheque, [this] { return VlrChequeExit(); });
    DefineVerificacao(CodCliente, [this] { return CodClienteExit(); });
    DefineVerificacao(TipoPessoa, [this] { return TipoPessoaExit(); });
    DefineVerificacao(CnpjCpf, [this] { return CnpjCpfExit(); });
    HabilitaDigitacao(false);
}

void TFCapturaCheque::CriaCampos()
{
    // The limit comes from the same CMC7 unit that interprets the line, so field and reader agree
    // on the longest line.
    CodBarra = NovoCampo(this, "CodBarra", cmc7::kTamanhoMaximo);
    CampoMaiusculo(CodBarra);
    CodBanco = NovoCampo(this, "CodBanco", 4);
    MostraBanco = NovoCampo(this, "MostraBanco");
    CodAgen = NovoCampo(this, "CodAgen", 5);
    NumCheque = NovoCampo(this, "NumCheque", 10);
    Conta = NovoCampo(this, "Conta", 15);
    DtConta = Data(this, "DtConta");
    DtEmissao = Data(this, "DtEmissao");
    DtEntrada = Data(this, "DtEntrada");
    VlrCheque = NovoValor(this, "VlrCheque", 2);
    VlrCheque->setMaxLength(14);
    CodCliente = NovoCampo(this, "CodCliente", 8);
    MostraCliente = NovoCampo(this, "MostraCliente");
    TipoPessoa = NovoCampo(this, "TipoPessoa", 1);
    CampoMaiusculo(TipoPessoa);
    CnpjCpf = NovoCampo(this, "CnpjCpf", 18);
    Fone = NovoCampo(this, "Fone");
    ConfiguraFone(Fone);
    Prazo = NovoCampo(this, "Prazo", 20);
    // Never seen by the operator: it carries the amount still to be paid, which `LeCampos` hands
    // to the rules together with the typed value.
    VlrRestante = NovoValor(this, "VlrRestante", 2, true);
    VlrRestante->hide();
    // These three are filled by the program alone. Without focus they are skipped when moving
    // between fields.
    for (QLineEdit* mostrado : {MostraBanco, MostraCliente, Prazo}) {
        mostrado->setReadOnly(true);
        mostrado->setFocusPolicy(Qt::NoFocus);
    }
}

void TFCapturaCheque::CriaLayout()
{
    auto* grade = new QGridLayout;
    int linha = 0;
    // Puts one row in the grid and advances `linha`, so the order of the calls is the order on the
    // screen. A field without a companion spans columns 1 and 2; with one, it takes column 1 and
    // the companion column 2.
    const auto poe = [&](const char* rotulo, QWidget* campo, QWidget* mostra = nullptr) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        grade->addWidget(campo, linha, 1, 1, mostra ? 1 : 2);
        if (mostra)
            grade->addWidget(mostra, linha, 2);
        ++linha;
    };
    poe("Código de Barra:", CodBarra);
    poe("Banco:", CodBanco, MostraBanco);
    poe("Agência:", CodAgen);
    poe("Nº Cheque:", NumCheque);
    poe("Conta:", Conta);
    poe("Cliente desde:", DtConta);
    poe("Data Emissão:", DtEmissao);
    poe("Data Entrada:", DtEntrada);
    poe("Valor:", VlrCheque);
    poe("Sacado:", CodCliente, MostraCliente);
    poe("Física/Jurídica:", TipoPessoa);
    poe("CNPJ/CPF:", CnpjCpf);
    poe("Fone:", Fone);
    poe("Prazo:", Prazo);
    grade->setColumnStretch(2, 1);
    // Each edit as wide as what it holds, so the operator sees at a glance what goes where.
    const auto largura = [this](int caracteres) {
        // Measured in zeros of the current font plus 16 pixels of slack; the counts below are
        // mostly one above the field's limit, as in 5 for the 4 characters of the bank.
        return fontMetrics().horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 16;
    };
    const std::pair<QWidget*, int> larguras[] = {{CodBanco, 5},   {CodAgen, 6},    {NumCheque, 11}, {Conta, 16},
                                                 {DtConta, 11},   {DtEmissao, 11}, {DtEntrada, 11}, {VlrCheque, 15},
                                                 {CodCliente, 9}, {TipoPessoa, 2}, {CnpjCpf, 19},   {Fone, 15},
                                                 {Prazo, 15}};
    // Runs after the rows are placed, since the grid can only align a widget it already holds.
    for (const auto& [campo, caracteres] : larguras) {
        campo->setFixedWidth(largura(caracteres));
        grade->setAlignment(campo, Qt::AlignLeft);
    }
    MostraBanco->setMinimumWidth(largura(30));
    CodBarra->setMinimumWidth(largura(38));

    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&Ok"));
    ok->setToolTip(QStringLiteral("Confirmar dados do Cheque"));
    QPushButton* limpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    limpar->setToolTip(QStringLiteral("Limpar Tela"));
    QPushButton* sair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    sair->setToolTip(QStringLiteral("Sair"));
    QPushButton* config = NovoBotao(this, "BtConfig", QStringLiteral("&Configurar"));
    config->setToolTip(QStringLiteral("Configuração de Leitora de Cheques"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(config);
    botoes->addStretch();
    for (QPushButton* b : {ok, limpar, sair})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(VlrRestante);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &TFCapturaCheque::BtOkClick);
    // Goes back to waiting for a line. `Limpa` leaves `VlrRestante` alone, so the amount still to
    // be paid survives and another cheque can be captured in the same run.
    connect(limpar, &QPushButton::clicked, this, [this] {
        Limpa();
        CodBarra->setFocus();
    });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(config, &QPushButton::clicked, this, &TFCapturaCheque::BtConfigClick);
}

// `restante` comes in cents and is kept in the hidden field as a decimal: 12345 becomes 123.45.
// Clearing comes first because `MostraCheque` then unlocks the fields and fills them; the other
// way round the previous cheque would be lost. The result is built from the widgets after the
// dialog closes, so they must not be cleared in between.
std::unique_ptr<TCheque> TFCapturaCheque::CapturaCheque(qint64 restante, const TCheque* anterior)
{
    Limpa();
    VlrRestante->SetValue(restante / 100.0);
    mostraAnterior_ = anterior != nullptr;
    if (anterior)
        MostraCheque(*anterior);
    if (!Executa())
        return nullptr;
    return TRegrasCapturaCheque::MontaCheque(LeCampos());
}

// Decides where the operator starts. A cheque shown again goes straight to the Ok button; a new
// one starts at the reader field, with the closing's customer suggested when there is one.
void TFCapturaCheque::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    if (mostraAnterior_) {
        // The button is found by the object name given in `CriaLayout`, so renaming it there means
        // renaming it here.
        findChild<QPushButton*>(QStringLiteral("BtOk"))->setFocus();
        return;
    }
    // Printer, closing and customer can each be missing; then the customer fields stay as `Limpa`
    // left them. The suggestion is made on showing, so the "Limpar" button removes it and does not
    // bring it back.
    const TEncerramento* enc = ImpressoraFiscal() ? ImpressoraFiscal()->Encerramento() : nullptr;
    if (enc && enc->GetCliente()) {
        CodCliente->setText(enc->GetCliente()->GetCodCliente().trimmed());
        MostraCliente->setText(enc->GetCliente()->GetNome());
    }
    CodBarra->setFocus();
}

// ---- the reader ----

void TFCapturaCheque::CodBarraChange(const QString& texto)
{
    // The signal comes for each change, so a line arriving character by character is judged many
    // times; while it is incomplete nothing happens.
    const LeituraCaptura r = regras_.LeCodBarra(texto);
    if (r.situacao == cmc7::Situacao::Incompleta)
        return;
    if (r.situacao == cmc7::Situacao::Danificada) {
        AvisaLeituraDanificada();
        // `Limpa` blocks the signals of `CodBarra`, so emptying it here does not enter this method
        // again.
        Limpa();
        CodBarra->setFocus();
        return;
    }
    const cmc7::TLeitura& l = r.leitura;
    CamposCmc7{CodBarra, CodBanco, MostraBanco, CodAgen, NumCheque, Conta}.Mostra(texto, l, r.nomeBanco);
    // The line was read, but there is no layout to place this bank's account: the operator is
    // asked about configuring it and the dates stay locked.
    if (!r.temLeiaute)
        return PerguntaConfiguracao(r.pergunta);
    HabilitaDigitacao(true);
    DtConta->setFocus();
}

// The screen is cleared whatever the answer, so after configuring the bank the cheque has to be
// passed again. Clearing before opening the configuration also leaves no half-filled cheque behind
// it.
void TFCapturaCheque::PerguntaConfiguracao(const QString& pergunta)
{
    const bool configura = MostraMensagem(pergunta, mtAlerta, mbSimNao) == mrSim;
    Limpa();
    CodBarra->setFocus();
    if (configura)
        BtConfigClick();
}

// Runs the configuration modally and returns the focus to the reader field whether it was
// confirmed or abandoned.
void TFCapturaCheque::BtConfigClick()
{
    TFConfLeitor configuracao(this);
    configuracao.exec();
    CodBarra->setFocus();
}

// Locks or frees the five fields that depend on a line having been read. `TipoPessoa`, `CnpjCpf`
// and `Fone` are not among them. `Campo` and `CompletaData` consult this enabled state, so a field
// added here changes their behaviour too.
void TFCapturaCheque::HabilitaDigitacao(bool habilita)
{
    for (QWidget* campo : std::initializer_list<QWidget*>{DtConta, DtEmissao, DtEntrada, VlrCheque, CodCliente})
        campo->setEnabled(habilita);
}

void TFCapturaCheque::Limpa()
{
    for (QLineEdit* campo : {CodBarra, CodBanco, MostraBanco, CodAgen, NumCheque, Conta, DtConta, DtEmissao, DtEntrada,
                             CodCliente, MostraCliente, TipoPessoa, CnpjCpf, Prazo}) {
        // Without the block, clearing `CodBarra` would fire `CodBarraChange` in the middle of the
        // cleaning.
        const QSignalBlocker bloqueio(campo);
        campo->clear();
    }
    // The mask of the last document must go, or the next one would be forced into its shape.
    CnpjCpf->setInputMask(QString());
    DefineFone(Fone, QString());
    VlrCheque->SetValue(0);
    HabilitaDigitacao(false);
}

// The line is not read again: the bank's layout placed the account when it was captured.
void TFCapturaCheque::MostraCheque(const TCheque& c)
{
    {
        // Setting the stored line with signals on would run `CodBarraChange`, which could
        // overwrite the account or clear the form.
        const QSignalBlocker bloqueio(CodBarra);
        CodBarra->setText(c.GetCmc7());
    }
    CodBanco->setText(c.GetBanco());
    MostraBanco->setText(c.GetNomeBanco());
    CodAgen->setText(c.GetAgencia());
    NumCheque->setText(c.GetNumCheque());
    Conta->setText(c.GetConta());
    // The line was accepted when first captured, so the fields open at once and the operator can
    // correct them before "Ok".
    HabilitaDigitacao(true);
    DtConta->setText(c.GetDtConta());
    DtEmissao->setText(c.GetDtEmissao());
    DtEntrada->setText(c.GetDtEntrada());
    Prazo->setText(TRegrasCapturaCheque::Prazo(c.GetDtEmissao(), c.GetDtEntrada()));
    VlrCheque->SetValue(c.GetValor());
    CodCliente->setText(c.GetCliente());
    // The cheque carries the customer's code, so the name is looked up; with no code or no
    // customer found, it stays empty.
    if (!c.GetCliente().trimmed().isEmpty())
        if (const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(c.GetCliente()))
            MostraCliente->setText(cliente->GetNome());
    TipoPessoa->setText(c.GetTipoPessoa());
    MostraDocumento(c.GetCnpjCpf());
    DefineFone(Fone, c.GetTelefone());
}

// ---- the checks ----

DadosCaptura TFCapturaCheque::LeCampos() const
{
    DadosCaptura d;
    d.codBarra = CodBarra->text().trimmed();
    d.codBanco = CodBanco->text().trimmed();
    d.nomeBanco = MostraBanco->text().trimmed();
    d.agencia = CodAgen->text().trimmed();
    d.numero = NumCheque->text().trimmed();
    d.conta = Conta->text().trimmed();
    d.dtConta = TextoData(DtConta);
    d.dtEmissao = TextoData(DtEmissao);
    d.dtEntrada = TextoData(DtEntrada);
    d.valor = EmCentavos(VlrCheque->Value());
    d.restante = EmCentavos(VlrRestante->Value());
    d.codCliente = CodCliente->text().trimmed();
    d.nomeCliente = MostraCliente->text();
    d.pessoa = TipoPessoa->text().trimmed().toUpper();
    d.cnpjCpf = ChequeValidator::SoDigitos(CnpjCpf->text().remove(QLatin1Char('_')));
    d.fone = LeFone(Fone);
    return d;
}

// Picks the widget to receive the focus after a refusal. A locked field cannot take it, so value
// and customer fall back to `CodBarra`, where the missing line has to be read.
QWidget* TFCapturaCheque::Campo(CampoCheque campo) const
{
    switch (campo) {
    case CampoCheque::Valor:
        return VlrCheque->isEnabled() ? static_cast<QWidget*>(VlrCheque) : CodBarra;
    case CampoCheque::CodCliente:
        return CodCliente->isEnabled() ? CodCliente : CodBarra;
    case CampoCheque::Pessoa:
        return TipoPessoa;
    case CampoCheque::CnpjCpf:
        return CnpjCpf;
    default:
        return CodBarra;
    }
}

bool TFCapturaCheque::Mostra(const ResultadoCheque& recusa)
{
    // An empty result means nothing was refused, so the field is looked up only when there is a
    // refusal to read it from.
    return MostraRecusa(recusa, recusa ? Campo(recusa->campo) : nullptr, CnpjCpf);
}

// Fills an empty date with the movement's date. A locked date is left empty, because no line has
// been read yet and "Ok" runs the checks on locked fields too.
void TFCapturaCheque::CompletaData(QLineEdit* data)
{
    if (data->isEnabled() && TextoData(data).isEmpty())
        data->setText(TRegrasCapturaCheque::DataMovimento());
}

bool TFCapturaCheque::CodBarraExit()
{
    return Mostra(regras_.CodBarra(LeCampos()));
}

bool TFCapturaCheque::DtContaExit()
{
    CompletaData(DtConta);
    // "Ini" goes with the start of the period being the field left, "Fim" with its end; both ends
    // are passed each time so that they can be compared.
    return ValidaPeriodo(*Funcoes(), DtConta, DtEntrada, true, QStringLiteral("Ini"),
                         QStringLiteral("Data Abertura Conta"), QStringLiteral("Data Entrada"));
}

bool TFCapturaCheque::DtEmissaoExit()
{
    CompletaData(DtEmissao);
    return ValidaPeriodo(*Funcoes(), DtEmissao, DtEntrada, true, QStringLiteral("Ini"), QStringLiteral("Data Emissão"),
                         QStringLiteral("Data Entrada"));
}

bool TFCapturaCheque::DtEntradaExit()
{
    CompletaData(DtEntrada);
    if (!ValidaPeriodo(*Funcoes(), DtEmissao, DtEntrada, true, QStringLiteral("Fim"), QStringLiteral("Data Emissão"),
                       QStringLiteral("Data Entrada")))
        return false;
    // The term depends on both dates, so it is calculated only after they are completed and
    // accepted. The emission and account checks do not recalculate it; "Ok" does, by running this
    // check after theirs.
    Prazo->setText(TRegrasCapturaCheque::Prazo(TextoData(DtEmissao), TextoData(DtEntrada)));
    return true;
}

bool TFCapturaCheque::VlrChequeExit()
{
    return Mostra(regras_.Valor(LeCampos()));
}

bool TFCapturaCheque::CodClienteExit()
{
    // The snapshot is not constant: the rule receives it and the fields below are rewritten from
    // it. On a refusal the screen keeps what was typed.
    DadosCaptura d = LeCampos();
    if (!Mostra(regras_.Cliente(d)))
        return false;
    CodCliente->setText(d.codCliente);
    MostraCliente->setText(d.nomeCliente);
    TipoPessoa->setText(d.pessoa);
    // The mask goes before the new document is set, or 14 digits arriving under an 11-digit mask
    // would be cut.
    CnpjCpf->setInputMask(QString());
    CnpjCpf->setText(d.cnpjCpf);
    DefineFone(Fone, d.fone);
    return true;
}

bool TFCapturaCheque::TipoPessoaExit()
{
    TipoPessoa->setText(TipoPessoa->text().trimmed().toUpper());
    if (!Mostra(regras_.Pessoa(LeCampos())))
        return false;
    // The digits are taken before the mask is dropped, since dropping it changes the field's
    // content. The document then stands unmasked for a person kind that may have changed, until
    // `CnpjCpfExit` masks it again.
    const QString digitos = ChequeValidator::SoDigitos(CnpjCpf->text().remove(QLatin1Char('_')));
    CnpjCpf->setInputMask(QString());
    CnpjCpf->setText(digitos);
    return true;
}

bool TFCapturaCheque::CnpjCpfExit()
{
    DadosCaptura d = LeCampos();
    // The check works with plain digits on the screen, so after a refusal the operator corrects
    // them without a mask in the way.
    CnpjCpf->setInputMask(QString());
    CnpjCpf->setText(d.cnpjCpf);
    const ResultadoCheque recusa = regras_.Documento(d);
    // Written before looking at the refusal, so the screen shows the person kind the rule ended
    // with even when the document is refused.
    TipoPessoa->setText(d.pessoa);
    if (recusa) {
        // When the person kind is at fault, the document is emptied as well and the operator
        // starts again from `TipoPessoa`.
        if (recusa->campo == CampoCheque::Pessoa)
            CnpjCpf->clear();
        return Mostra(recusa);
    }
    CodCliente->setText(d.codCliente);
    MostraCliente->setText(d.nomeCliente);
    DefineFone(Fone, d.fone);
    MostraDocumento(ChequeValidator::SoDigitos(d.cnpjCpf));
    return true;
}

// A document of 11 or 14 digits is shown with its mask; anything else as typed.
void TFCapturaCheque::MostraDocumento(const QString& digitos)
{
    // The mask is set before the text so that the digits fall into its places: 12345678901 shows
    // as 123.456.789-01.
    if (digitos.size() == 11)
        CnpjCpf->setInputMask(QStringLiteral("999.999.999-99;_"));
    else if (digitos.size() == 14)
        CnpjCpf->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    else
        CnpjCpf->setInputMask(QString());
    CnpjCpf->setText(digitos);
}

// Every exit check in its order, whether or not its field can take the focus, then the
// customer's credit limit.
void TFCapturaCheque::BtOkClick()
{
    const std::function<bool()> verificacoes[] = {
        [this] { return CodBarraExit(); },   [this] { return DtContaExit(); },   [this] { return DtEmissaoExit(); },
        [this] { return DtEntradaExit(); },  [this] { return VlrChequeExit(); }, [this] { return CodClienteExit(); },
        [this] { return TipoPessoaExit(); }, [this] { return CnpjCpfExit(); }};
    // Stops at the first refusal, which has already shown its message. The checks also complete
    // and rewrite fields, so their order matters: the entry date's, for one, works on an emission
    // date already completed.
    for (const auto& verifica : verificacoes)
        if (!verifica())
            return;
    // Read again only now, because the checks above may have changed the customer. The limit test
    // takes the amount as a decimal, 12345 cents as 123.45.
    const DadosCaptura d = LeCampos();
    if (!ConfereLimiteCredito(d.codCliente, d.valor / 100.0))
        return;
    accept();
}

// Each call builds a new dialog over the active window, so nothing remains from one cheque to the
// next; the cheque returned belongs to the caller and outlives the dialog.
void RegistraCapturaCheque()
{
    DialogosFechamento::CapturaCheque.Registra([](qint64 restante, const TCheque* anterior) {
        TFCapturaCheque dialogo(QApplication::activeWindow());
        return dialogo.CapturaCheque(restante, anterior);
    });
}
