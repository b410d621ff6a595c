/*
 * Splits an amount into dated rows and writes them back to the receivable as its instalment list.
 * Rate, number and entry go through NumParcelasExit, which has the plan calculated and fills the
 * rows; a number of 0 leaves the rows to be typed. Any later change of a parameter clears the rows
 * and disables OK until the number is confirmed again. The flag preenchendo_ tells the form's own
 * writes from the operator's, so filling a plan does not wipe it. InformaParcelas drives it all:
 * it shows the stored plan, runs the dialog and rebuilds the list after OK.
 */
#include "closing/pagamentos/forms/InfParcelas.h"

#include "closing/kit/FormatoData.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/VendaEmFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/PlanoParcelas.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>

namespace {

// Pads to two digits: 5 gives "05", 12 stays "12".
QString DoisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Text that does not fit the format gives an invalid QDate, so the field is checked with
// ValidaData before its date is relied on.
QDate Data(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), kFormatoData);
}

} // namespace

// Keeps a reference to the receivable, which must outlive the dialog; Limpar and ReconstroiLista
// change it directly.
TFInfParcelas::TFInfParcelas(TReceber& receber, qint64 restante, QWidget* parent)
    : PosDialog(parent), receber_(receber), restante_(restante)
{
    setObjectName(QStringLiteral("FInfParcelas"));
    setWindowTitle(QStringLiteral("Informar Manualmentes as Parcelas"));
    TaxaJuros = NovoValor(this, "TaxaJuros", 2);
    NumParcelas = NovoValor(this, "NumParcelas", 0);
    NumParcelas->SetMaxValue(99);
    VlrEntrada = NovoValor(this, "VlrEntrada", 2);
    EdtTotalVenda = NovoValor(this, "EdtTotalVenda", 2, true);
    EdtTotalParcelas = NovoValor(this, "EdtTotalParcelas", 2, true);
    EdtValorRestante = NovoValor(this, "EdtValorRestante", 2, true);
    EdtTotalJuros = NovoValor(this, "EdtTotalJuros", 2, true);

    auto* parametros = new QFormLayout;
    parametros->addRow(QStringLiteral("Taxa de Juros (%):"), TaxaJuros);
    parametros->addRow(QStringLiteral("Nº de Parcelas:"), NumParcelas);
    parametros->addRow(QStringLiteral("Valor Entrada:"), VlrEntrada);
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Restante Venda:"), EdtTotalVenda);
    totais->addRow(QStringLiteral("Total Parcelas:"), EdtTotalParcelas);
    totais->addRow(QStringLiteral("Valor Restante:"), EdtValorRestante);
    totais->addRow(QStringLiteral("Juros:"), EdtTotalJuros);
    auto* topo = new QHBoxLayout;
    topo->addLayout(parametros);
    topo->addLayout(totais);

    // Two columns of twelve rows; Enter walks them in the order they were made.
    auto* linhas = new QGridLayout;
    // datas_ and valores_ have 24 places each, so MaxLinhas must not grow beyond that without
    // them.
    for (int i = 0; i < PlanoParcelas::MaxLinhas; ++i) {
        const int n = i + 1;
        // Date fields are named with two digits and value fields without padding: row 1 has
        // "DtParc01" and "VlrParc1".
        datas_[i] = NovoCampo(this, QStringLiteral("DtParc%1").arg(DoisDigitos(n)).toLatin1().constData());
        datas_[i]->setInputMask(QStringLiteral("99/99/9999;_"));
        valores_[i] = NovoValor(this, QStringLiteral("VlrParc%1").arg(n).toLatin1().constData(), 2);
        const int coluna = i < 12 ? 0 : 3;
        const int linha = i % 12;
        linhas->addWidget(new QLabel(DoisDigitos(n), this), linha, coluna);
        linhas->addWidget(datas_[i], linha, coluna + 1);
        linhas->addWidget(valores_[i], linha, coluna + 2);
        connect(valores_[i], &QLineEdit::textChanged, this, &TFInfParcelas::AtualizaTotais);
        // n is captured by value because the check runs long after the loop has ended. Leaving by
        // any other key or by the mouse passes unchecked here; PodeConfirmar catches those rows
        // later.
        DefineVerificacao(valores_[i], [this, n] { return !SaiuComEnter() || VlrParcExit(n); });
        DefineVerificacao(datas_[i], [this, n] { return !SaiuComEnter() || DataParcelaValida(n); });
    }

    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCanc = NovoBotao(this, "btCanc", QStringLiteral("C&ancelar"));
    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    connect(btOk, &QPushButton::clicked, this, &TFInfParcelas::Ok);
    connect(btCanc, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtLimpar, &QPushButton::clicked, this, &TFInfParcelas::Limpar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtLimpar);
    botoes->addStretch();
    botoes->addWidget(btOk);
    botoes->addWidget(btCanc);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(linhas);
    tudo->addLayout(botoes);

    // Connected after the fields are built; from here on a write to a parameter clears the rows
    // unless preenchendo_ is set.
    connect(TaxaJuros, &QLineEdit::textChanged, this, &TFInfParcelas::TaxaMudou);
    connect(NumParcelas, &QLineEdit::textChanged, this, &TFInfParcelas::ParametroMudou);
    connect(VlrEntrada, &QLineEdit::textChanged, this, &TFInfParcelas::ParametroMudou);
    DefineVerificacao(NumParcelas, [this] { return !SaiuComEnter() || NumParcelasExit(); });
    btOk->setEnabled(false);
    TaxaJuros->setFocus();
}

// n must be 1 to 24; neither this nor VlrParc checks it before indexing.
QLineEdit* TFInfParcelas::DtParc(int n) const
{
    return datas_[n - 1];
}

TNumEdit* TFInfParcelas::VlrParc(int n) const
{
    return valores_[n - 1];
}

// The rows are checked as they are left with Enter; OK runs its own checks from the last
// row back, so the checks of PosDialog's OK pass through.
bool TFInfParcelas::SaiuComEnter() const
{
    // Qt reports the main key as Key_Return and the one of the numeric keypad as Key_Enter.
    return UltimaTecla() == Qt::Key_Return || UltimaTecla() == Qt::Key_Enter;
}

void TFInfParcelas::TaxaMudou()
{
    if (preenchendo_)
        return;
    // Zeroing the number already runs ParametroMudou through its signal, but not when it was 0
    // before, as the text then does not change; the call below covers that case.
    NumParcelas->SetValue(0);
    ParametroMudou();
}

// A plan no longer matches its rows once a parameter changed: they start over and OK
// waits for the number to be confirmed again.
void TFInfParcelas::ParametroMudou()
{
    if (preenchendo_)
        return;
    LimpaLinhas();
    btOk->setEnabled(false);
}

void TFInfParcelas::LimpaLinhas()
{
    // NumParcelasExit calls this while it is filling the form itself, so the flag goes back to
    // what it was and not simply to false.
    const bool antes = preenchendo_;
    preenchendo_ = true;
    for (int i = 0; i < PlanoParcelas::MaxLinhas; ++i) {
        datas_[i]->clear();
        // An earlier plan may have disabled this row or locked its value; cleared rows are open
        // for typing again.
        datas_[i]->setEnabled(true);
        valores_[i]->SetValue(0);
        valores_[i]->setEnabled(true);
    }
    preenchendo_ = antes;
    AtualizaTotais();
}

// Each row is turned into cents before it is added, so the fractions of doubles do not build up
// over 24 rows.
qint64 TFInfParcelas::SomaParcelas() const
{
    qint64 soma = 0;
    for (const TNumEdit* valor : valores_)
        soma += EmCentavos(valor->Value());
    return soma;
}

void TFInfParcelas::AtualizaTotais()
{
    const qint64 soma = SomaParcelas();
    EdtTotalParcelas->SetValue(soma / 100.0);
    // Interest raises what the rows must cover: with 100,00 to split, 6,00 of interest and two
    // rows of 53,00, the rest is 10000 − 10600 + 600 = 0 cents.
    EdtValorRestante->SetValue((restante_ - soma + EmCentavos(EdtTotalJuros->Value())) / 100.0);
}

// Checks the parameters and, for a number above 0, replaces the rows with a calculated plan. False
// means a refusal was shown, the focus moved to the field at fault and the rows left as they were.
bool TFInfParcelas::NumParcelasExit()
{
    PlanoParcelas::Parametros p;
    p.total = restante_;
    p.taxa = TaxaJuros->Value();
    p.numero = int(NumParcelas->Value());
    p.entrada = EmCentavos(VlrEntrada->Value());
    p.jurosMedio = ParamsEcf()->ParamEcf.CalculaJurosMedio == QLatin1String("S");
    p.movimento = ImpressoraFiscal()->DataMovimento();
    if (const auto recusa = PlanoParcelas::Verifica(p)) {
        Informa(recusa->texto);
        (recusa->campo == PlanoParcelas::Campo::Entrada ? VlrEntrada : NumParcelas)->setFocus();
        return false;
    }
    // With 0 the typed rows stay and OK is simply enabled. With a number, confirming it again
    // calculates everything anew and overwrites rows changed by hand.
    if (p.numero > 0) {
        // The operator is asked only when the plan allows the question; otherwise the && stops
        // first and aVista is false.
        const bool aVista =
            PlanoParcelas::PerguntaPrimeiraAVista(p) && Confirma(QStringLiteral("Primeira Parcela a Vista?"));
        const PlanoParcelas::Plano plano = PlanoParcelas::Calcula(p, aVista);
        // The plan may give back another number or entry than was typed. Without the flag, writing
        // them would run ParametroMudou, which disables OK and clears the rows.
        preenchendo_ = true;
        NumParcelas->SetValue(plano.numero);
        VlrEntrada->SetValue(plano.entrada / 100.0);
        EdtTotalJuros->SetValue(plano.juros / 100.0);
        LimpaLinhas();
        const int usadas = int(plano.linhas.size());
        for (int i = 0; i < PlanoParcelas::MaxLinhas; ++i) {
            // Rows beyond the plan were emptied by LimpaLinhas and are now disabled. Used rows
            // keep an editable date, while their value is locked when the plan has fixed values.
            if (i < usadas) {
                datas_[i]->setText(plano.linhas[i].vencimento.toString(kFormatoData));
                valores_[i]->SetValue(plano.linhas[i].valor / 100.0);
                valores_[i]->setEnabled(!plano.valoresFixos);
            } else {
                datas_[i]->setEnabled(false);
                valores_[i]->setEnabled(false);
            }
        }
        preenchendo_ = false;
        AtualizaTotais();
    }
    btOk->setEnabled(true);
    return true;
}

bool TFInfParcelas::VlrParcExit(int n)
{
    TNumEdit* campo = VlrParc(n);
    // A negative value is turned positive and written back, so −50,00 becomes 50,00; what is still
    // 0 in cents is refused.
    const double valor = std::abs(campo->Value());
    campo->SetValue(valor);
    if (EmCentavos(valor) != 0)
        return true;
    Alerta(QStringLiteral("O Valor da Parcela não pode ser 0(Zero)!"));
    campo->setFocus();
    return false;
}

// Tests the row against today first and then against the row before it. That earlier row must hold
// a valid date of its own, or there would be nothing to compare with; row 1 has no such step.
bool TFInfParcelas::DataParcelaValida(int n)
{
    QLineEdit* campo = DtParc(n);
    if (!ValidaData(*Funcoes(), campo, QStringLiteral("Data da Parcela ") + DoisDigitos(n), true))
        return false;
    const QDate hoje = Relogio().Agora().date();
    QString recusa = PlanoParcelas::VerificaVencimento(n, Data(campo), QDate(), hoje);
    if (recusa.isEmpty() && n > 1) {
        if (!ValidaData(*Funcoes(), DtParc(n - 1), QStringLiteral("Data da Parcela ") + DoisDigitos(n - 1), true))
            return false;
        recusa = PlanoParcelas::VerificaVencimento(n, Data(campo), Data(DtParc(n - 1)), hoje);
    }
    if (recusa.isEmpty())
        return true;
    Alerta(recusa);
    campo->setFocus();
    return false;
}

// Searches from the end, so gaps count as used: with values in rows 1 and 3 the result is 3. 0
// means no row holds a positive value.
int TFInfParcelas::UltimaUsada() const
{
    for (int n = PlanoParcelas::MaxLinhas; n >= 1; --n)
        if (EmCentavos(VlrParc(n)->Value()) > 0)
            return n;
    return 0;
}

// The order matters: the sum is checked first and leaves the rows for correction, whereas a
// refusal over the customer's debts or credit limit clears the whole form and the stored list.
// With no used row the loop is skipped and this passes; InformaParcelas then gives false.
bool TFInfParcelas::PodeConfirmar()
{
    const qint64 soma = SomaParcelas();
    const QString excesso = PlanoParcelas::VerificaSoma(soma, restante_, EmCentavos(EdtTotalJuros->Value()));
    if (!excesso.isEmpty()) {
        Alerta(excesso);
        return false;
    }
    if (!VerificaDebitoCliente() || !ConfereLimiteCredito(CodClienteVenda(), soma / 100.0)) {
        Limpar();
        return false;
    }
    // Every row up to the last used one needs a date and a value, so with rows 1 and 3 filled the
    // empty row 2 is refused.
    for (int n = UltimaUsada(); n >= 1; --n) {
        if (!DataParcelaValida(n))
            return false;
        if (EmCentavos(VlrParc(n)->Value()) <= 0) {
            Alerta(QStringLiteral("O Valor da Parcela precisa ser maior que 0(Zero)."));
            VlrParc(n)->setFocus();
            return false;
        }
    }
    return true;
}

// The plan of an earlier opening, read back from its first record; OK waits until the
// number is confirmed again.
void TFInfParcelas::MostraPlanoGuardado()
{
    const TColParcelas* lista = receber_.GetParcelas();
    if (!lista || lista->Count() == 0)
        return;
    // Without the flag, setting the rate would zero the number and clear the rows.
    preenchendo_ = true;
    // ReconstroiLista writes the same rate, entry, number and interest into every record, so the
    // first one is enough.
    const TParc& primeira = *lista->GetItem(0);
    TaxaJuros->SetValue(primeira.GetTaxaJuros());
    VlrEntrada->SetValue(primeira.GetEntrada());
    NumParcelas->SetValue(primeira.GetNumParcelas());
    EdtTotalJuros->SetValue(primeira.GetTotalJuros());
    for (int i = 0; i < lista->Count() && i < PlanoParcelas::MaxLinhas; ++i) {
        datas_[i]->setText(lista->GetItem(i)->GetDtVencimento());
        valores_[i]->SetValue(lista->GetItem(i)->GetValor());
    }
    preenchendo_ = false;
    AtualizaTotais();
}

// Runs after a confirmed OK. Dates left in rows after the last used one are dropped, and the
// existing list is emptied and refilled, or created if the receivable has none.
void TFInfParcelas::ReconstroiLista()
{
    const int usadas = UltimaUsada();
    for (int n = usadas + 1; n <= PlanoParcelas::MaxLinhas; ++n)
        DtParc(n)->clear();
    TColParcelas* lista = receber_.GetParcelas();
    if (!lista) {
        // Ownership passes to the receivable, so the working pointer is fetched from it again.
        receber_.SetParcelas(std::make_unique<TColParcelas>());
        lista = receber_.GetParcelas();
    }
    lista->Limpa();
    for (int n = 1; n <= usadas; ++n) {
        auto parcela = std::make_unique<TParc>();
        parcela->SetDtVencimento(DtParc(n)->text());
        parcela->SetValor(ArredondaDecimais(2, VlrParc(n)->Value()));
        parcela->SetTaxaJuros(TaxaJuros->Value());
        parcela->SetEntrada(VlrEntrada->Value());
        parcela->SetNumParcelas(int(NumParcelas->Value()));
        parcela->SetTotalJuros(EdtTotalJuros->Value());
        lista->Add(std::move(parcela));
    }
}

// Takes effect on the receivable at once: its list is emptied and its value set to 0, and
// cancelling the dialog afterwards does not bring them back.
void TFInfParcelas::Limpar()
{
    preenchendo_ = true;
    TaxaJuros->SetValue(0);
    VlrEntrada->SetValue(0);
    NumParcelas->SetValue(0);
    EdtTotalJuros->SetValue(0);
    preenchendo_ = false;
    // The interest must be 0 by now, since this recalculates the totals and would otherwise still
    // count it in the remaining value.
    LimpaLinhas();
    btOk->setEnabled(false);
    if (receber_.GetParcelas())
        receber_.GetParcelas()->Limpa();
    receber_.SetValor(0);
    TaxaJuros->setFocus();
}

// When it gives false, by cancelling or with no used row, neither total is written and the list is
// not rebuilt.
bool TFInfParcelas::InformaParcelas(double& totalParcelas, double& totalJuros)
{
    EdtTotalVenda->SetValue(restante_ / 100.0);
    MostraPlanoGuardado();
    if (!Executa() || UltimaUsada() == 0)
        return false;
    ReconstroiLista();
    totalParcelas = EdtTotalParcelas->Value();
    totalJuros = EdtTotalJuros->Value();
    return true;
}
