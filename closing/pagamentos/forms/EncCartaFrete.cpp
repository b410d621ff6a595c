/*
 * Takes a freight letter as payment for the sale being closed and books it as a debt of the
 * customer. InformaCartasFrete loads the amount owed and runs the dialog. Confirming goes through
 * PodeConfirmar, which checks the entry, builds the TCartaFrete, posts it to the receivable and
 * only then moves it into the sale's list. aPagar_ holds the cents still owed and drops by the
 * part the letter pays. The dialog compares and subtracts in qint64 cents, and turns to double for
 * controls and records.
 */
#include "closing/pagamentos/forms/EncCartaFrete.h"

#include "closing/kit/FormatoData.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/VendaEmFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TFEncCartaFrete::TFEncCartaFrete(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncCartaFrete"));
    setWindowTitle(QStringLiteral("Pagamento com Carta Frete"));
    NumDoc = NovoCampo(this, "NumDoc", 10);
    CampoMaiusculo(NumDoc);
    NomeFunc = NovoCampo(this, "NomeFunc", 50);
    CampoMaiusculo(NomeFunc);
    DataCad = NovoCampo(this, "DataCad");
    DataCad->setInputMask(QStringLiteral("99/99/9999;_"));
    cbbTransportadoras = new QComboBox(this);
    cbbTransportadoras->setObjectName(QStringLiteral("cbbTransportadoras"));
    cbbTransportadoras->setEditable(true);
    // Without NoInsert, Enter in the editable combo would add the typed name to the list as if it
    // were a registered carrier.
    cbbTransportadoras->setInsertPolicy(QComboBox::NoInsert);
    CampoMaiusculo(cbbTransportadoras->lineEdit());
    // A null or empty cursor just leaves the list empty; the combo is editable, so a carrier can
    // still be typed.
    for (auto cursor = DmPdvFisc()->BuscaTransportadoras(); cursor && !cursor->Eof(); cursor->Next())
        cbbTransportadoras->addItem(cursor->FieldByName(QStringLiteral("NOME")).toString());
    // Qt selects the first item added to an empty combo. Going back to -1 keeps that carrier from
    // being stored on a letter when the operator chose none.
    cbbTransportadoras->setCurrentIndex(-1);
    VlrCartaFrete = NovoValor(this, "VlrCartaFrete", 2, false);
    VlrUsoCartaFrete = NovoValor(this, "VlrUsoCartaFrete", 2, true);
    VlrTrocoCartaFrete = NovoValor(this, "VlrTrocoCartaFrete", 2, true);
    BtOkCartaFrete = NovoBotao(this, "BtOkCartaFrete", QStringLiteral("F12 - &Ok"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    connect(BtOkCartaFrete, &QPushButton::clicked, this, &TFEncCartaFrete::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(VlrCartaFrete, &QLineEdit::textChanged, this, &TFEncCartaFrete::CalculaTroco);
    connect(VlrUsoCartaFrete, &QLineEdit::textChanged, this, &TFEncCartaFrete::CalculaTroco);
    // The value is judged here only when Enter was the last key. Other ways out of the field pass,
    // because PodeConfirmar calls ValorValido again before anything is recorded.
    DefineVerificacao(VlrCartaFrete, [this] {
        const bool enter = UltimaTecla() == Qt::Key_Return || UltimaTecla() == Qt::Key_Enter;
        return !enter || ValorValido();
    });
    cbbTransportadoras->installEventFilter(this);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Núm. Documento:"), NumDoc);
    campos->addRow(QStringLiteral("Nome Funcionário:"), NomeFunc);
    campos->addRow(QStringLiteral("Data:"), DataCad);
    campos->addRow(QStringLiteral("Transportadora:"), cbbTransportadoras);
    campos->addRow(QStringLiteral("Valor Carta Frete:"), VlrCartaFrete);
    campos->addRow(QStringLiteral("Valor a pagar:"), VlrUsoCartaFrete);
    campos->addRow(QStringLiteral("Valor Troco:"), VlrTrocoCartaFrete);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOkCartaFrete);
    botoes->addWidget(BtCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);
}

namespace {

bool ChegouAoCampo(Qt::FocusReason motivo)
{
    return motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason;
}

} // namespace

// The carrier list drops down as soon as the operator reaches it. Focus coming back from
// the list itself (or from another window) is not a new arrival: dropping down again would
// keep the operator in the list after each choice.
bool TFEncCartaFrete::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == cbbTransportadoras && evento->type() == QEvent::FocusIn && cbbTransportadoras->count() > 0
        && ChegouAoCampo(static_cast<QFocusEvent*>(evento)->reason()))
        QTimer::singleShot(0, cbbTransportadoras, [this] {
            // The popup waits for the focus event to finish, and by then the focus may have moved
            // on, so it is tested again before the list opens.
            if (cbbTransportadoras->hasFocus())
                cbbTransportadoras->showPopup();
        });
    return PosDialog::eventFilter(alvo, evento);
}

void TFEncCartaFrete::CalculaTroco()
{
    // A letter of 500.00 against 320.00 to pay gives 50000 - 32000 = 18000 cents, shown as 180.00.
    // A letter of 200.00 would give -12000, which is held at 0.
    const qint64 troco = EmCentavos(VlrCartaFrete->Value()) - EmCentavos(VlrUsoCartaFrete->Value());
    VlrTrocoCartaFrete->SetValue(std::max<qint64>(troco, 0) / 100.0);
}

bool TFEncCartaFrete::ValorValido()
{
    if (EmCentavos(VlrCartaFrete->Value()) > 0)
        return true;
    Alerta(QStringLiteral("O Valor da carta frete deve ser maior que zero."));
    VlrCartaFrete->setFocus();
    return false;
}

// A letter already taken, by an earlier sale or by this one, is refused.
bool TFEncCartaFrete::DocumentoValido()
{
    // The trimmed number is also what PodeConfirmar stores, so the comparison with listed letters
    // below is like with like.
    const QString documento = NumDoc->text().trimmed();
    if (documento.isEmpty()) {
        Alerta(QStringLiteral("O Número do documento deve ser preenchido."));
        NumDoc->setFocus();
        return false;
    }
    const QString empresa = ControlePDV()->GetCodEmpresa();
    const QString cliente = CodClienteVenda();
    // The database is asked first. The loop then covers letters already in this sale's list, and
    // its !usada condition skips it when the database has refused and stops it at the first match.
    bool usada = !DmPdvFisc()->VerificaCartaFreteNaoUsada(empresa, documento, cliente);
    const TColCartasFrete& cartas = *EncerramentoDaVenda().GetCartasFrete();
    for (int i = 0; !usada && i < cartas.Count(); ++i) {
        const TCartaFrete& c = *cartas.GetItem(i);
        // All three must match: in this list, the same document number from another customer does
        // not count as taken.
        usada = c.GetCodEmpresa() == empresa && c.GetNumDocto() == documento && c.GetCodCliente() == cliente;
    }
    if (!usada)
        return true;
    Alerta(QStringLiteral("Já existe um documento deste cliente cadastrado no sistema."));
    NumDoc->clear();
    NumDoc->setFocus();
    return false;
}

bool TFEncCartaFrete::PodeConfirmar()
{
    // Every check comes before the first change, so a refusal leaves the receivable, the list and
    // aPagar_ as they were.
    if (!DocumentoValido() || !ValorValido())
        return false;
    if (NomeFunc->text().trimmed().isEmpty()) {
        Alerta(QStringLiteral("O nome do funcionário deve ser preenchido."));
        NomeFunc->setFocus();
        return false;
    }
    // With a letter of 500.00 and 320.00 owed, valor is 50000 and usado 32000: the record keeps
    // 500.00 as its value and 320.00 as the part used.
    const qint64 valor = EmCentavos(VlrCartaFrete->Value());
    // The letter pays at most what is still owed; the rest of it is change.
    const qint64 usado = std::min(valor, aPagar_);
    auto carta = std::make_unique<TCartaFrete>();
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    carta->SetCodEmpresa(ControlePDV()->GetCodEmpresa());
    carta->SetNumDocto(NumDoc->text().trimmed());
    carta->SetCodCliente(CodClienteVenda());
    carta->SetData(DataCad->text());
    carta->SetValor(valor / 100.0);
    carta->SetValorUtilizado(usado / 100.0);
    carta->SetNomeFuncionario(NomeFunc->text().trimmed());
    carta->SetCupom(coo);
    carta->SetPdv(ParamsEcf()->LocalConfig.PDV);
    const QString transportadora = cbbTransportadoras->currentText();
    // A blank carrier is not set at all; a longer name is cut to its first 60 characters.
    if (!transportadora.trimmed().isEmpty())
        carta->SetTransportadora(transportadora.left(60));
    // Posting has to come before the next line, whose move leaves carta null.
    LancaNoReceber(*carta);
    EncerramentoDaVenda().GetCartasFrete()->Adiciona(std::move(carta));
    aPagar_ -= usado;
    return true;
}

// The letter's whole value is owed by the customer on the contract's terms: a fixed or
// weekly contract adds one instalment to what the receivable holds, a payment term spreads
// the receivable, this letter included, over its instalments.
void TFEncCartaFrete::LancaNoReceber(const TCartaFrete& carta)
{
    const QString cliente = CodClienteVenda();
    auto contrato = DmPdvFisc()->BuscaContratoCliente(Funcoes()->PreencheZeros(cliente, 8));
    // Without a contract the receivable stays untouched, and PodeConfirmar still lists the letter.
    if (!contrato || contrato->Eof())
        return;
    auto campo = [&](const char* nome) { return contrato->FieldByName(QLatin1String(nome)); };
    const int tipo = campo("TipoPagto").toInt();
    // An unknown payment type must leave here, before the receivable's value is raised, because no
    // branch below would give it a due date.
    if (tipo < 0 || tipo > 2)
        return;
    const QDate hoje = Relogio().Agora().date();
    const QString textoHoje = hoje.toString(kFormatoData);
    TReceber& receber = *EncerramentoDaVenda().GetReceber();
    receber.SetCodCliente(cliente);
    // The sum builds on what is already there: 150.00 held plus a letter of 500.00 becomes 650.00.
    receber.SetValor(ArredondaDecimais(2, receber.GetValor() + carta.GetValor()));
    QString vencimento;
    if (tipo == 0) {
        const int dia = campo("DiaVenc").toInt();
        const int carencia = campo("Carencia").toInt();
        // Type 0 falls due on a day of the month. An "S" in PagtoQuinzenal picks the fortnightly
        // calculation over the monthly one, with the same day and grace values.
        vencimento = campo("PagtoQuinzenal").toString().trimmed() == QLatin1String("S")
                         ? Funcoes()->CalculaVencimentoQuinzenal(dia, carencia, textoHoje)
                         : DmPdvFisc()->CalculaVencimentoMensal(dia, carencia, hoje).toString(kFormatoData);
    } else if (tipo == 2) {
        vencimento = Funcoes()->ProximoDiaSemana(campo("DiaSemanal").toInt(), textoHoje);
    } else if (tipo == 1) {
        auto cond = DmPdvFisc()->BuscaCondPag(campo("codprazo").toString());
        // When the term is not found an empty TCondPag stands in, so GeraParcelas still has a
        // condition to work on.
        receber.SetCondPag(cond ? std::move(cond) : std::make_unique<TCondPag>());
        receber.GeraParcelas(ImpressoraFiscal()->DataMovimento());
        // GeraParcelas has dealt with the whole receivable, so adding the single instalment below
        // would count the letter twice.
        return;
    }
    auto parcela = std::make_unique<TParc>();
    parcela->SetDtVencimento(vencimento);
    // The instalment carries the letter's full value, not the part used on this sale, because the
    // change given is owed too.
    parcela->SetValor(carta.GetValor());
    receber.GetParcelas()->Add(std::move(parcela));
}

qint64 TFEncCartaFrete::InformaCartasFrete(qint64 aPagar)
{
    aPagar_ = aPagar;
    VlrUsoCartaFrete->SetValue(aPagar / 100.0);
    DataCad->setText(Relogio().Agora().date().toString(kFormatoData));
    NumDoc->setFocus();
    Executa();
    // The total comes from the sale's list and not from this dialog: with a letter of 100.00
    // listed earlier, cancelling still returns 10000.
    return EmCentavos(EncerramentoDaVenda().GetCartasFrete()->TotalValor());
}
