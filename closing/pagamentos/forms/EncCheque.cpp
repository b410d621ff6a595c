/*
 * Keeps the cheques that pay a sale: one tab lists them, the other enters or changes one. LeCampos
 * gathers the fields into a DadosCheque that regras_ judges, both when a field is left and at the
 * entry's OK. btOkLancChequeClick repeats the checks, tests the credit limit and makes the
 * configured consultations before Lista or Substitui touches the sale's list. restante_ holds the
 * cents still owed and has to move with every change to that list; below zero it is change.
 * alterado_ is the row being changed, or -1 for a new cheque.
 */
#include "closing/pagamentos/forms/EncCheque.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/ImpressoraCheque.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/forms/CampoFone.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/MostraRecusa.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/pagamentos/RedeCartao.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classParametrosCDL.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// In these masks 9 takes a digit, and the part after the semicolon is the character shown in empty
// positions.
const QString kMascaraData = QStringLiteral("99/99/9999;_");
const QString kMascaraCpf = QStringLiteral("999.999.999-99;_");
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99;_");

QString Dinheiro(double valor)
{
    return Funcoes()->FormataDecimais(2, valor);
}

QString DataDoEdit(const QLineEdit* edit)
{
    // An empty masked date still returns its separators, "//". Removing them tells an untouched
    // field from a typed date, so the rules receive an empty string.
    QString texto = edit->text();
    return texto.remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : edit->text();
}

} // namespace

TFEncCheque::TFEncCheque(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FEncCheque"));
    setWindowTitle(QStringLiteral("Pagamento com Cheques"));
    DefineTeclaOk(Qt::Key_F9);
    abas_ = new QTabWidget(this);
    TabLista = new QWidget(abas_);
    TabLista->setObjectName(QStringLiteral("TabLista"));
    TabLancamento = new QWidget(abas_);
    TabLancamento->setObjectName(QStringLiteral("TabLancamento"));
    CriaLista(TabLista);
    CriaLancamento(TabLancamento);
    abas_->addTab(TabLista, QStringLiteral(" L&ista de Cheques"));
    abas_->addTab(TabLancamento, QStringLiteral("L&ançamento de Cheques"));

    StValorRestante = new QLabel(QStringLiteral("Valor Restante:"), this);
    StValorRestante->setObjectName(QStringLiteral("StValorRestante"));
    LbVlrRestante = new QLabel(this);
    LbVlrRestante->setObjectName(QStringLiteral("LbVlrRestante"));
    QFont grande = LbVlrRestante->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    LbVlrRestante->setFont(grande);
    StValorRestante->setFont(grande);
    btOkCheques = NovoBotao(this, "btOkCheques", QStringLiteral("F9 - &Ok"));
    // Wired to accept and not to the base's Ok, because cheques are already in the sale's list
    // when this button is pressed.
    connect(btOkCheques, &QPushButton::clicked, this, &QDialog::accept);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(StValorRestante);
    rodape->addWidget(LbVlrRestante);
    rodape->addStretch();
    rodape->addWidget(btOkCheques);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(abas_);
    tudo->addLayout(rodape);
    // Connected after the tabs are added: adding the first tab already emits currentChanged, and
    // the handler would run while the dialog is still being built.
    connect(abas_, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 0)
            AtualizaLista();
        else
            MostraLancamento();
    });
    resize(760, 460);
}

TFEncCheque::~TFEncCheque() = default;

void TFEncCheque::CriaLista(QWidget* pagina)
{
    GridCheques = new QTableWidget(0, 7, pagina);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setHorizontalHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"),
                                            QStringLiteral("Número"), QStringLiteral("Valor"),
                                            QStringLiteral("Emissão"), QStringLiteral("Entrada")});
    GridCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCheques->setSelectionMode(QAbstractItemView::SingleSelection);
    // The other columns hold short fixed-width texts; the bank's name takes what is left.
    for (int coluna = 1; coluna < GridCheques->columnCount(); ++coluna)
        GridCheques->horizontalHeader()->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
    GridCheques->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    VlrCheques = new QLabel(pagina);
    VlrCheques->setObjectName(QStringLiteral("VlrCheques"));
    VlrChPreDatado = new QLabel(pagina);
    VlrChPreDatado->setObjectName(QStringLiteral("VlrChPreDatado"));
    btIncCheque = NovoBotao(pagina, "btIncCheque", QStringLiteral("F2 - Incluir"));
    btAltCheque = NovoBotao(pagina, "btAltCheque", QStringLiteral("F3 - Alterar"));
    btExcCheque = NovoBotao(pagina, "btExcCheque", QStringLiteral("Del - Excluir"));
    BtCaptura = NovoBotao(pagina, "BtCaptura", QStringLiteral("F4 - Capt&ura de Cheques"));
    connect(btIncCheque, &QPushButton::clicked, this, &TFEncCheque::btIncChequeClick);
    connect(btAltCheque, &QPushButton::clicked, this, &TFEncCheque::btAltChequeClick);
    connect(btExcCheque, &QPushButton::clicked, this, &TFEncCheque::btExcChequeClick);
    connect(BtCaptura, &QPushButton::clicked, this, &TFEncCheque::BtCapturaClick);
    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Cheques à Vista:"), pagina));
    totais->addWidget(VlrCheques);
    totais->addSpacing(24);
    totais->addWidget(new QLabel(QStringLiteral("Cheques Pré-Datados:"), pagina));
    totais->addWidget(VlrChPreDatado);
    totais->addStretch();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btIncCheque, btAltCheque, btExcCheque, BtCaptura})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(GridCheques);
    layout->addLayout(totais);
    layout->addLayout(botoes);
}

void TFEncCheque::CriaLancamento(QWidget* pagina)
{
    auto* g = new QGridLayout;
    int linha = 0;
    // The lambda holds linha by reference, so a label lands on the row being filled; the linha++
    // in the last widget of each row moves both on.
    auto rotulo = [&](const QString& texto, int coluna) { g->addWidget(new QLabel(texto, pagina), linha, coluna); };

    DtEmissaoCheque = NovoCampo(pagina, "DtEmissaoCheque");
    DtEmissaoCheque->setInputMask(kMascaraData);
    DtEntradaCheque = NovoCampo(pagina, "DtEntradaCheque");
    DtEntradaCheque->setInputMask(kMascaraData);
    PrazoCheque = NovoCampo(pagina, "PrazoCheque");
    // The term is worked out from the two dates by AtualizaPrazo, so it takes neither typing nor
    // focus.
    PrazoCheque->setReadOnly(true);
    PrazoCheque->setFocusPolicy(Qt::NoFocus);
    rotulo(QStringLiteral("Emissão:"), 0);
    g->addWidget(DtEmissaoCheque, linha, 1);
    rotulo(QStringLiteral("Entrada:"), 2);
    g->addWidget(DtEntradaCheque, linha, 3);
    rotulo(QStringLiteral("Prazo:"), 4);
    g->addWidget(PrazoCheque, linha++, 5);

    CodCliente = NovoCampo(pagina, "CodCliente", 8);
    MostraClienteCheque = NovoCampo(pagina, "MostraClienteCheque");
    MostraClienteCheque->setReadOnly(true);
    MostraClienteCheque->setFocusPolicy(Qt::NoFocus);
    rotulo(QStringLiteral("Cliente:"), 0);
    g->addWidget(CodCliente, linha, 1);
    g->addWidget(MostraClienteCheque, linha++, 2, 1, 4);

    PessoaCheque = NovoCampo(pagina, "PessoaCheque", 1);
    // Created without a mask, since CPF and CNPJ differ in length; MostraDocumento puts one on
    // once the kind and the digits agree.
    CnpjCpfCheque = NovoCampo(pagina, "CnpjCpfCheque", 14);
    FoneCheque = NovoCampo(pagina, "FoneCheque");
    ConfiguraFone(FoneCheque);
    rotulo(QStringLiteral("Pessoa (F/J):"), 0);
    g->addWidget(PessoaCheque, linha, 1);
    rotulo(QStringLiteral("CNPJ/CPF:"), 2);
    g->addWidget(CnpjCpfCheque, linha, 3);
    rotulo(QStringLiteral("Fone:"), 4);
    g->addWidget(FoneCheque, linha++, 5);

    CodBancoCheque = NovoCampo(pagina, "CodBancoCheque", 4);
    NomeBancoCheque = NovoCampo(pagina, "NomeBancoCheque", 30);
    rotulo(QStringLiteral("Banco:"), 0);
    g->addWidget(CodBancoCheque, linha, 1);
    g->addWidget(NomeBancoCheque, linha++, 2, 1, 4);

    CodAgenCheque = NovoCampo(pagina, "CodAgenCheque", 4);
    DigAgenCheque = NovoCampo(pagina, "DigAgenCheque", 1);
    ContaCheque = NovoCampo(pagina, "ContaCheque", 14);
    DigContaCheque = NovoCampo(pagina, "DigContaCheque", 1);
    // Puts a number and its check digit side by side as one grid cell; it serves branch, account
    // and cheque number.
    auto par = [&](QLineEdit* campo, QLineEdit* digito) {
        auto* h = new QHBoxLayout;
        h->addWidget(campo, 1);
        h->addWidget(new QLabel(QStringLiteral("-"), pagina));
        h->addWidget(digito);
        digito->setMaximumWidth(36);
        return h;
    };
    rotulo(QStringLiteral("Agência:"), 0);
    g->addLayout(par(CodAgenCheque, DigAgenCheque), linha, 1);
    rotulo(QStringLiteral("Conta:"), 2);
    g->addLayout(par(ContaCheque, DigContaCheque), linha++, 3);

    NumeroCheque = NovoCampo(pagina, "NumeroCheque", 9);
    DigNumCheque = NovoCampo(pagina, "DigNumCheque", 1);
    ValorCheque = new TNumEdit(pagina);
    ValorCheque->setObjectName(QStringLiteral("ValorCheque"));
    ValorCheque->SetDecimals(2);
    rotulo(QStringLiteral("Número:"), 0);
    g->addLayout(par(NumeroCheque, DigNumCheque), linha, 1);
    rotulo(QStringLiteral("Valor:"), 2);
    g->addWidget(ValorCheque, linha++, 3);

    LbAdm = new QLabel(QStringLiteral("Administ.:"), pagina);
    CodAdm = NovoCampo(pagina, "CodAdm", 4);
    MostraAdm = new QComboBox(pagina);
    MostraAdm->setObjectName(QStringLiteral("MostraAdm"));
    g->addWidget(LbAdm, linha, 0);
    g->addWidget(CodAdm, linha, 1);
    g->addWidget(MostraAdm, linha++, 2, 1, 4);
    redes_ = new CodeLookupWidget(CodAdm, MostraAdm);
    redes_->Configura(DmPdvFisc()->ConfiguraLookupCartoes());
    const bool consultaTef = ParamsEcf()->Tef.USACONSCHEQUETEF;
    for (QWidget* w : {static_cast<QWidget*>(LbAdm), static_cast<QWidget*>(CodAdm), static_cast<QWidget*>(MostraAdm)}) {
        // The network is asked for only when cheques are consulted through TEF. The fields are
        // disabled as well as hidden, so they take no part in the entry otherwise.
        w->setVisible(consultaTef);
        w->setEnabled(consultaTef);
    }
    connect(redes_, &CodeLookupWidget::Escolhido, this, [this] { CodAdmExit(); });

    btOkLancCheque = NovoBotao(pagina, "btOkLancCheque", QStringLiteral("O&k"));
    btCancLancCheque = NovoBotao(pagina, "btCancLancCheque", QStringLiteral("&Cancelar"));
    btLimpaLancCheque = NovoBotao(pagina, "btLimpaLancCheque", QStringLiteral("&Limpar"));
    connect(btOkLancCheque, &QPushButton::clicked, this, &TFEncCheque::btOkLancChequeClick);
    connect(btCancLancCheque, &QPushButton::clicked, this, &TFEncCheque::btCancLancChequeClick);
    connect(btLimpaLancCheque, &QPushButton::clicked, this, &TFEncCheque::btLimpaLancChequeClick);
    DefineAtalho(QLatin1Char('K'), [this] { btOkLancCheque->click(); });
    DefineAtalho(QLatin1Char('C'), [this] { btCancLancCheque->click(); });
    DefineAtalho(QLatin1Char('L'), [this] { btLimpaLancCheque->click(); });
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {btOkLancCheque, btCancLancCheque, btLimpaLancCheque})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(botoes);

    // The side tells DataExit which date was left: "Ini" is the issue date and "Fim" the deposit
    // date, which is also checked against the payment form.
    DefineVerificacao(DtEmissaoCheque, [this] { return DataExit(QStringLiteral("Ini")); });
    DefineVerificacao(DtEntradaCheque, [this] { return DataExit(QStringLiteral("Fim")); });
    DefineVerificacao(CodCliente, [this] { return CodClienteExit(); });
    DefineVerificacao(PessoaCheque, [this] { return PessoaExit(); });
    DefineVerificacao(CnpjCpfCheque, [this] { return CnpjCpfExit(); });
    DefineVerificacao(CodBancoCheque, [this] { return CodBancoExit(); });
    DefineVerificacao(NomeBancoCheque, [this] { return ObrigatorioExit(CampoCheque::NomeBanco); });
    DefineVerificacao(CodAgenCheque, [this] { return ObrigatorioExit(CampoCheque::Agencia); });
    DefineVerificacao(ContaCheque, [this] { return ObrigatorioExit(CampoCheque::Conta); });
    DefineVerificacao(NumeroCheque, [this] { return ObrigatorioExit(CampoCheque::Numero); });
    DefineVerificacao(ValorCheque, [this] { return ValorExit(); });
    DefineVerificacao(CodAdm, [this] { return CodAdmExit(); });
}

bool TFEncCheque::InformaCheques(qint64, qint64, qint64 restante)
{
    // Only the third amount is used. It is set before exec because the showing refreshes the label
    // from it.
    restante_ = restante;
    AtualizaRestante();
    exec();
    // True when the last TEF consultation of this showing was accepted; showEvent clears the flag
    // at the start.
    return consultadoTef_;
}

// Every showing starts from the sale's list, on the list tab.
void TFEncCheque::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    consultadoTef_ = false;
    // The list is read again here because the sale may hold cheques from an earlier showing.
    MostraLista();
    btIncCheque->setFocus();
}

bool TFEncCheque::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(alvo);
    // Events of widgets in other windows, such as a capture or search dialog opened from here,
    // pass by without triggering these keys.
    if (widget && widget->window() == this) {
        // The mask comes off as the field is entered, so the operator edits plain digits and can
        // switch between CPF and CNPJ.
        if (evento->type() == QEvent::FocusIn && widget == CnpjCpfCheque)
            CnpjCpfEnter();
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // "F9 - &Ok" only closes: the list is already up to date, and the entry's
            // checks belong to "O&k".
            if (tecla == Qt::Key_F9) {
                btOkCheques->click();
                return true;
            }
            // These keys belong to the list tab alone: in the entry fields Delete has to erase
            // text, not remove a cheque.
            if (abas_->currentWidget() == TabLista && TrataTeclaLista(tecla))
                return true;
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

bool TFEncCheque::TrataTeclaLista(int tecla)
{
    switch (tecla) {
    case Qt::Key_F2:
        // Going through the button means a disabled one does nothing, and the key still counts as
        // handled.
        btIncCheque->click();
        return true;
    case Qt::Key_F3:
        btAltCheque->click();
        return true;
    case Qt::Key_Delete:
        btExcCheque->click();
        return true;
    case Qt::Key_F4:
        BtCaptura->click();
        return true;
    default:
        return false;
    }
}

TColCheques& TFEncCheque::Cheques() const
{
    // Fetched from the printer's current closing on every call, so no reference is kept after a
    // sale ends.
    return *ImpressoraFiscal()->Encerramento()->GetCheques();
}

void TFEncCheque::MostraLista()
{
    abas_->setCurrentWidget(TabLista);
    // Called explicitly because currentChanged comes only when the tab really changes, and the
    // list may have changed while its tab was already in front.
    AtualizaLista();
}

void TFEncCheque::MostraLancamento()
{
    // Changing the tab calls this method again through currentChanged. By then the entry tab is
    // current, so the nested call goes straight to the customer and the recursion ends there.
    if (abas_->currentWidget() != TabLancamento)
        abas_->setCurrentWidget(TabLancamento);
    // A customer typed or loaded from a cheque is kept; only an empty field takes the sale's own
    // customer.
    if (!CodCliente->text().trimmed().isEmpty())
        return;
    if (const TCliente* cliente = ImpressoraFiscal()->Encerramento()->GetCliente()) {
        CodCliente->setText(cliente->GetCodCliente());
        MostraClienteCheque->setText(cliente->GetNome());
    }
}

void TFEncCheque::AtualizaLista()
{
    const TColCheques& cheques = Cheques();
    // An empty list still shows one blank row, so the current row can be 0 with no cheque behind
    // it. That is why the handlers test against Count() and not against the grid.
    GridCheques->setRowCount(qMax(1, cheques.Count()));
    GridCheques->clearContents();
    for (int i = 0; i < cheques.Count(); ++i) {
        const TCheque& c = *cheques.GetCheque(i);
        const QString textos[] = {c.GetBanco() + QLatin1Char('-') + c.GetNomeBanco(),
                                  c.GetAgencia(),
                                  c.GetConta(),
                                  c.GetNumCheque(),
                                  Dinheiro(c.GetValor()),
                                  c.GetDtEmissao(),
                                  c.GetDtEntrada()};
        for (int coluna = 0; coluna < 7; ++coluna)
            GridCheques->setItem(i, coluna, new QTableWidgetItem(textos[coluna]));
        GridCheques->item(i, 4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A row is selected when none is, so that change and delete have a target at once.
    if (cheques.Count() > 0 && GridCheques->currentRow() < 0)
        GridCheques->selectRow(0);
    VlrCheques->setText(Dinheiro(cheques.TotalAVista()));
    VlrChPreDatado->setText(Dinheiro(cheques.TotalPredatado()));
    AtualizaRestante();
}

void TFEncCheque::AtualizaRestante()
{
    // The sign picks the label and the amount is shown without it: -500 appears as "Troco:" with
    // 5.00.
    StValorRestante->setText(restante_ >= 0 ? QStringLiteral("Valor Restante:") : QStringLiteral("Troco:"));
    LbVlrRestante->setText(Dinheiro(qAbs(restante_) / 100.0));
}

void TFEncCheque::LimpaCampos()
{
    for (QLineEdit* campo : {DtEmissaoCheque, DtEntradaCheque, PrazoCheque, CodCliente, MostraClienteCheque,
                             PessoaCheque, CnpjCpfCheque, CodBancoCheque, NomeBancoCheque, CodAgenCheque, DigAgenCheque,
                             ContaCheque, DigContaCheque, NumeroCheque, DigNumCheque, CodAdm})
        campo->clear();
    // The mask goes with the text; otherwise the next document would be typed under the kind of
    // the last one.
    CnpjCpfCheque->setInputMask(QString());
    DefineFone(FoneCheque, QString());
    ValorCheque->SetValue(0);
    // The network is chosen again for each cheque, so a consultation does not use the one picked
    // for the cheque before.
    rede_.reset();
}

// ---- list tab ----

void TFEncCheque::btIncChequeClick()
{
    alterado_ = -1;
    LimpaCampos();
    // Comes after LimpaCampos on purpose: with the customer field empty, MostraLancamento fills in
    // the sale's customer.
    MostraLancamento();
    QString movimento;
    // The issue date starts as the printer's movement date, and the DataExit call below checks it
    // and works out the term.
    ImpressoraFiscal()->RetornaDataMovimento(movimento);
    DtEmissaoCheque->setText(movimento);
    DataExit(QStringLiteral("Ini"));
    const TColCheques& cheques = Cheques();
    if (cheques.Vazia()) {
        DtEmissaoCheque->setFocus();
        return;
    }
    // The new cheque is the issuer's next one: number, value and deposit date are its own.
    CarregaCheque(*cheques.GetCheque(cheques.Count() - 1), false);
    // The issuer's data is already filled in by now, so typing goes on at the first field that
    // differs.
    DtEntradaCheque->setFocus();
}

void TFEncCheque::btAltChequeClick()
{
    const TColCheques& cheques = Cheques();
    const int linha = GridCheques->currentRow();
    // Covers no selection, the blank row of an empty list and an index past its end.
    if (cheques.Vazia() || linha < 0 || linha >= cheques.Count())
        return;
    alterado_ = linha;
    // Clearing first removes what CarregaCheque does not write, such as the term and the chosen
    // network.
    LimpaCampos();
    MostraLancamento();
    CarregaCheque(*cheques.GetCheque(linha), true);
    // Only the term is worked out. DataExit would also check the period of a cheque that was just
    // loaded.
    AtualizaPrazo();
    DtEmissaoCheque->setFocus();
}

void TFEncCheque::CarregaCheque(const TCheque& c, bool inteiro)
{
    DadosCheque d;
    d.dtEmissao = c.GetDtEmissao();
    d.codCliente = c.GetCliente();
    // The name on the screen is the fallback for a cheque without a customer code, or with one the
    // database does not find.
    d.nomeCliente = MostraClienteCheque->text();
    if (!d.codCliente.isEmpty())
        if (const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(d.codCliente))
            d.nomeCliente = cliente->GetNome();
    // The cheque does not hold the kind of person, so the length decides: 14 digits is a company,
    // J; 11, or even an empty document, is taken as F.
    d.pessoa = c.GetCnpjCpf().size() == 14 ? QStringLiteral("J") : QStringLiteral("F");
    d.cnpjCpf = c.GetCnpjCpf();
    d.fone = c.GetTelefone();
    d.codBanco = c.GetBanco();
    d.nomeBanco = c.GetNomeBanco();
    d.agencia = c.GetAgencia();
    d.conta = c.GetConta();
    // For a copied cheque, deposit date, number and value keep the defaults of DadosCheque, so the
    // same cheque is not entered twice by mistake.
    if (inteiro) {
        d.dtEntrada = c.GetDtEntrada();
        d.numero = c.GetNumCheque();
        d.valor = EmCentavos(c.GetValor());
    }
    EscreveCampos(d);
    // The check digits are not part of DadosCheque, so EscreveCampos does not write them.
    // MontaCheque likewise reads them straight from the fields.
    DigAgenCheque->setText(c.GetDigAgencia());
    DigContaCheque->setText(c.GetDigConta());
    if (inteiro)
        DigNumCheque->setText(c.GetDigCheque());
}

void TFEncCheque::btExcChequeClick()
{
    TColCheques& cheques = Cheques();
    const int linha = GridCheques->currentRow();
    if (cheques.Vazia() || linha < 0 || linha >= cheques.Count())
        return;
    // Read before the removal, after which this index means another cheque or none. Removing a
    // cheque of 150.00 from a fully paid sale takes restante_ from 0 to 15000.
    restante_ += EmCentavos(cheques.GetCheque(linha)->GetValor());
    cheques.Exclui(linha);
    AtualizaLista();
}

// A captured cheque skips the typed checks but not the issuer's restrictions nor the
// cash-only rule of the payment form. When the bureau's consultation cannot be made the
// capture shows the cheque again as it was read and typed: "Ok" consults again, "Sair"
// leaves it out.
void TFEncCheque::BtCapturaClick()
{
    // Keeps the cheque whose consultation could not be made, so the next round can show it again.
    std::unique_ptr<TCheque> anterior;
    for (;;) {
        std::unique_ptr<TCheque> cheque;
        {
            // The guard lives in its own block because AdicionaCapturado may take another on the
            // same buttons.
            TGuardaOperacao guarda({btIncCheque, btAltCheque, btExcCheque, BtCaptura, btOkCheques});
            cheque = DialogosFechamento::CapturaCheque.Abre(restante_, anterior.get());
        }
        // No cheque means the capture was left; false means it was added or refused. Both end the
        // loop and refresh the list.
        if (!cheque || !AdicionaCapturado(cheque))
            return AtualizaLista();
        anterior = std::move(cheque);
    }
}

// False when the cheque is settled (added or refused); true with the cheque kept when the
// bureau's consultation could not be made.
bool TFEncCheque::AdicionaCapturado(std::unique_ptr<TCheque>& cheque)
{
    DadosCheque d;
    d.dtEmissao = cheque->GetDtEmissao();
    d.dtEntrada = cheque->GetDtEntrada();
    d.cnpjCpf = cheque->GetCnpjCpf();
    d.nomeCliente = cheque->GetCliente();
    const TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    ResultadoCheque recusa = regras_.Restricoes(d);
    if (!recusa)
        recusa = regras_.FormaPagto(d, enc.GetFormaPagto());
    if (recusa) {
        // A refusal without text still refuses; it just shows no box.
        if (!recusa->texto.isEmpty())
            MostraMensagem(recusa->texto, recusa->tipo, mbOk);
        return false;
    }
    if (ParamsEcf()->ParamEcf.UsaConsCDL) {
        TGuardaOperacao guarda({btIncCheque, btAltCheque, btExcCheque, BtCaptura, btOkCheques});
        const ResultadoConsultaCDL consulta =
            DialogosFechamento::ConsultaChequeCDL.Abre(*cheque, TParametrosCDL::DosParametros(*ParamsEcf()));
        // Anything but an acceptance ends here. Only a consultation that was not made returns
        // true, which sends the cheque back to the capture; a refusal returns false and drops it.
        if (consulta != ResultadoConsultaCDL::Aceito)
            return consulta == ResultadoConsultaCDL::NaoFeita;
    }
    if (!DmPdvFisc()->VerificaChequeNaoInformado(*cheque))
        return false;
    // Read before the move below, and taken off restante_ only when the list accepts the cheque.
    const qint64 valor = EmCentavos(cheque->GetValor());
    if (Cheques().Adiciona(std::move(cheque)))
        restante_ -= valor;
    return false;
}

// ---- entry tab ----

DadosCheque TFEncCheque::LeCampos() const
{
    DadosCheque d;
    d.dtEmissao = DataDoEdit(DtEmissaoCheque);
    d.dtEntrada = DataDoEdit(DtEntradaCheque);
    d.codCliente = CodCliente->text().trimmed();
    d.nomeCliente = MostraClienteCheque->text();
    d.pessoa = PessoaCheque->text().trimmed().toUpper();
    // Leaves just the digits, whatever mask is on: "111.222.333-44" becomes "11122233344". The
    // rules and MostraDocumento tell CPF from CNPJ by this length.
    d.cnpjCpf = ChequeValidator::SoDigitos(CnpjCpfCheque->text().remove(QLatin1Char('_')));
    d.fone = LeFone(FoneCheque);
    d.codBanco = CodBancoCheque->text().trimmed();
    d.nomeBanco = NomeBancoCheque->text().trimmed();
    d.agencia = CodAgenCheque->text().trimmed();
    d.conta = ContaCheque->text().trimmed();
    d.numero = NumeroCheque->text().trimmed();
    // From here the value is in cents; MontaCheque divides it by 100 again for the record.
    d.valor = EmCentavos(ValorCheque->Value());
    return d;
}

void TFEncCheque::EscreveCampos(const DadosCheque& d)
{
    DtEmissaoCheque->setText(d.dtEmissao);
    DtEntradaCheque->setText(d.dtEntrada);
    CodCliente->setText(d.codCliente);
    MostraClienteCheque->setText(d.nomeCliente);
    PessoaCheque->setText(d.pessoa);
    // The kind goes along because it chooses the mask. Setting the text directly would put the
    // digits under whatever mask was on before.
    MostraDocumento(d.cnpjCpf, d.pessoa);
    DefineFone(FoneCheque, d.fone);
    CodBancoCheque->setText(d.codBanco);
    NomeBancoCheque->setText(d.nomeBanco);
    CodAgenCheque->setText(d.agencia);
    ContaCheque->setText(d.conta);
    NumeroCheque->setText(d.numero);
    ValorCheque->SetValue(d.valor / 100.0);
}

// The document shows with the mask of its kind; 14 characters at most in both.
void TFEncCheque::MostraDocumento(const QString& documento, const QString& pessoa)
{
    const QString digitos = ChequeValidator::SoDigitos(documento);
    // The old mask has to go first: 14 digits written under the CPF mask would keep only the 11 it
    // has room for.
    CnpjCpfCheque->setInputMask(QString());
    CnpjCpfCheque->setText(digitos);
    if (digitos.isEmpty())
        return;
    // The mask goes on only when kind and length agree. With J and 11 digits the document stays
    // plain, so nothing typed is hidden or cut.
    if (pessoa == QLatin1String("F") && digitos.size() == 11)
        CnpjCpfCheque->setInputMask(kMascaraCpf);
    else if (pessoa == QLatin1String("J") && digitos.size() == 14)
        CnpjCpfCheque->setInputMask(kMascaraCnpj);
    else
        return;
    // Written again under the new mask, which spreads the digits between its separators:
    // 12345678901234 shows as 12.345.678/9012-34.
    CnpjCpfCheque->setText(digitos);
}

bool TFEncCheque::Mostra(const ResultadoCheque& recusa)
{
    // Exit checks return this result directly, with an empty refusal meaning the field passed. The
    // lambda brings the entry tab forward, because a field on a hidden page cannot take the focus.
    return MostraRecusa(recusa, recusa ? Campo(recusa->campo) : nullptr, CnpjCpfCheque,
                        [this] { abas_->setCurrentWidget(TabLancamento); });
}

QWidget* TFEncCheque::Campo(CampoCheque campo) const
{
    switch (campo) {
    case CampoCheque::Nenhum:
        // A refusal tied to no field gives a null widget, which Mostra hands on as it is.
        return nullptr;
    case CampoCheque::DtEmissao:
        return DtEmissaoCheque;
    case CampoCheque::DtEntrada:
        return DtEntradaCheque;
    case CampoCheque::CodCliente:
        return CodCliente;
    case CampoCheque::Pessoa:
        return PessoaCheque;
    case CampoCheque::CnpjCpf:
        return CnpjCpfCheque;
    case CampoCheque::CodBanco:
        return CodBancoCheque;
    case CampoCheque::NomeBanco:
        return NomeBancoCheque;
    case CampoCheque::Agencia:
        return CodAgenCheque;
    case CampoCheque::Conta:
        return ContaCheque;
    case CampoCheque::Numero:
        return NumeroCheque;
    case CampoCheque::Valor:
        return ValorCheque;
    }
    // Reached only by a value outside the enumeration. With no default in the switch, compilers
    // can warn when a new field is left out.
    return nullptr;
}

bool TFEncCheque::DataExit(const QString& lado)
{
    // The order of the two dates is checked first, whichever one was left; the term is worked out
    // only after every check has passed.
    if (!ValidaPeriodo(*Funcoes(), DtEmissaoCheque, DtEntradaCheque, false, lado, QStringLiteral("Data Emissão"),
                       QStringLiteral("Data Entrada")))
        return false;
    // The payment form's rule needs the deposit date, so it waits for that side. When the issue
    // date is left, the other date may still be empty.
    if (lado == QLatin1String("Fim")
        && !Mostra(regras_.FormaPagto(LeCampos(), ImpressoraFiscal()->Encerramento()->GetFormaPagto())))
        return false;
    AtualizaPrazo();
    return true;
}

void TFEncCheque::AtualizaPrazo()
{
    const QString prazo = ChequeValidator::Prazo(DataDoEdit(DtEmissaoCheque), DataDoEdit(DtEntradaCheque));
    // When no term can be given the field keeps what it shows.
    if (!prazo.isEmpty())
        PrazoCheque->setText(prazo);
}

bool TFEncCheque::CodClienteExit()
{
    QString codigo = CodCliente->text().trimmed();
    // An empty code opens the customer search, and leaving the search without a choice fails the
    // check.
    if (codigo.isEmpty()) {
        codigo = DialogosFechamento::PesquisaClienteEncerramento.Abre();
        if (codigo.isEmpty())
            return false;
    }
    const std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente)
        return false;
    CodCliente->setText(cliente->GetCodCliente());
    MostraClienteCheque->setText(cliente->GetNome());
    // Each item of the customer's record replaces the field only when it is filled in, so an
    // incomplete record does not erase what was typed.
    if (!cliente->GetPessoaFJ().trimmed().isEmpty())
        PessoaCheque->setText(cliente->GetPessoaFJ());
    // The kind has to be set before this line, because the text of PessoaCheque decides which mask
    // the document gets.
    if (!cliente->GetCGCCPF().trimmed().isEmpty())
        MostraDocumento(cliente->GetCGCCPF(), PessoaCheque->text());
    if (!cliente->GetFone().trimmed().isEmpty())
        DefineFone(FoneCheque, cliente->GetFone());
    return true;
}

bool TFEncCheque::PessoaExit()
{
    // The field is rewritten first, so a typed "f" is both judged and shown as "F".
    PessoaCheque->setText(PessoaCheque->text().trimmed().toUpper());
    return Mostra(regras_.Pessoa(PessoaCheque->text()));
}

void TFEncCheque::CnpjCpfEnter()
{
    // Without a mask the text is already plain and stays untouched, which also keeps the cursor
    // where it was.
    if (CnpjCpfCheque->inputMask().isEmpty())
        return;
    const QString digitos = ChequeValidator::SoDigitos(CnpjCpfCheque->text());
    CnpjCpfCheque->setInputMask(QString());
    CnpjCpfCheque->setText(digitos);
}

bool TFEncCheque::CnpjCpfExit()
{
    if (!CnpjCpfCheque->isEnabled())
        return true;
    // Not const: whatever Documento leaves in d, such as kind, customer or phone, goes back into
    // the fields below.
    DadosCheque d = LeCampos();
    const ResultadoCheque recusa = regras_.Documento(d);
    // Written even when the document is refused, so the screen shows the kind the refusal refers
    // to.
    PessoaCheque->setText(d.pessoa);
    if (recusa) {
        // When the refusal points at the kind of person, the document is cleared too, to be typed
        // again once the kind is right.
        if (recusa->campo == CampoCheque::Pessoa)
            CnpjCpfCheque->clear();
        return Mostra(recusa);
    }
    CodCliente->setText(d.codCliente);
    MostraClienteCheque->setText(d.nomeCliente);
    DefineFone(FoneCheque, d.fone);
    MostraDocumento(d.cnpjCpf, d.pessoa);
    return true;
}

// An unknown bank is accepted as typed.
bool TFEncCheque::CodBancoExit()
{
    const DadosCheque d = LeCampos();
    if (!Mostra(regras_.CodBanco(d)))
        return false;
    QString nome;
    DmPdvFisc()->BuscaBanco(d.codBanco, nome);
    if (nome.isEmpty())
        return true;
    // Only a bank that was found has its code padded to four places, so 12 becomes 0012, and its
    // name filled in.
    CodBancoCheque->setText(Funcoes()->PreencheZeros(d.codBanco, 4));
    NomeBancoCheque->setText(nome);
    return true;
}

bool TFEncCheque::ObrigatorioExit(CampoCheque campo)
{
    const ResultadoCheque recusa = regras_.Obrigatorios(LeCampos());
    // Obrigatorios judges the whole entry, so it may complain of a field not reached yet. Only a
    // complaint about the field being left counts here; the others wait for their own exit or for
    // OK.
    if (!recusa || recusa->campo != campo)
        return true;
    return Mostra(recusa);
}

bool TFEncCheque::ValorExit()
{
    return Mostra(regras_.Valor(LeCampos(), Situacao()));
}

SituacaoCheque TFEncCheque::Situacao() const
{
    SituacaoCheque s;
    s.restante = restante_;
    // The upper bound matters because the next line reads that row from the list.
    s.alterando = alterado_ > -1 && alterado_ < Cheques().Count();
    // A listed cheque was already taken off restante_, so the value rule needs both numbers: a
    // sale of 300.00 with one cheque of 100.00 being changed gives restante 20000 and valorAntigo
    // 10000. For a new cheque it is 0.
    s.valorAntigo = s.alterando ? EmCentavos(Cheques().GetCheque(alterado_)->GetValor()) : 0;
    return s;
}

bool TFEncCheque::CodAdmExit()
{
    // A true answer from the lookup fails the check without touching the network chosen before.
    if (redes_->Enter())
        return false;
    RedeConferida r = ConfereRedeCartao(CodAdm->text().trimmed(), ImpressoraFiscal()->Encerramento()->GetFormaPagto());
    // Replaced even when the check fails, so after a refusal rede_ is null and IndiceGerenciador
    // asks again.
    rede_ = std::move(r.cartao);
    if (!rede_) {
        if (r.limpaCodigo)
            CodAdm->clear();
        return false;
    }
    CodAdm->setText(rede_->GetCodConvenio());
    return true;
}

std::unique_ptr<TCheque> TFEncCheque::MontaCheque() const
{
    const DadosCheque d = LeCampos();
    auto cheque = std::make_unique<TCheque>();
    cheque->SetDtEmissao(d.dtEmissao);
    cheque->SetDtEntrada(d.dtEntrada);
    cheque->SetCliente(d.codCliente);
    cheque->SetCnpjCpf(d.cnpjCpf);
    cheque->SetTelefone(d.fone);
    cheque->SetBanco(d.codBanco);
    cheque->SetNomeBanco(d.nomeBanco);
    cheque->SetAgencia(d.agencia);
    // Read from its own field, because LeCampos does not carry the check digits.
    cheque->SetDigAgencia(DigAgenCheque->text().trimmed());
    cheque->SetConta(d.conta);
    cheque->SetDigConta(DigContaCheque->text().trimmed());
    cheque->SetNumCheque(d.numero);
    cheque->SetDigCheque(DigNumCheque->text().trimmed());
    cheque->SetValor(d.valor / 100.0);
    return cheque;
}

void TFEncCheque::btOkLancChequeClick()
{
    // A row that is no longer in the list turns the entry into a new cheque. This comes before
    // Situacao and Substitui, which both work from alterado_.
    if (alterado_ >= Cheques().Count())
        alterado_ = -1;
    const DadosCheque d = LeCampos();
    // Judges the entry as a whole, because fields that were not visited never ran their exit
    // checks.
    if (const ResultadoCheque recusa = regras_.Confere(d, Situacao())) {
        if (recusa->campo == CampoCheque::CnpjCpf)
            CnpjCpfEnter();
        Mostra(recusa);
        return;
    }
    // Runs the period and the payment form's rule again with the dates as they stand now, and
    // refreshes the term.
    if (!DataExit(QStringLiteral("Fim")))
        return;
    if (!ConfereLimiteCredito(CodCliente->text(), d.valor / 100.0))
        return;
    // Built once: the consultations below and the list all work on this same object.
    std::unique_ptr<TCheque> cheque = MontaCheque();
    if (ParamsEcf()->ParamEcf.UsaConsCDL) {
        ResultadoConsultaCDL consulta = ResultadoConsultaCDL::Recusado;
        {
            TGuardaOperacao guarda({btOkLancCheque, btCancLancCheque, btLimpaLancCheque, btOkCheques});
            consulta = DialogosFechamento::ConsultaChequeCDL.Abre(*cheque, TParametrosCDL::DosParametros(*ParamsEcf()));
        }
        // A consultation that could not be made judged nothing: the cheque stays as typed,
        // "Ok" consults again and "Cancelar" leaves it out.
        if (consulta == ResultadoConsultaCDL::NaoFeita)
            return btOkLancCheque->setFocus();
        // Any other answer that is not an acceptance counts as a refusal: the entry is cancelled
        // and the list stays as it was.
        if (consulta != ResultadoConsultaCDL::Aceito)
            return btCancLancChequeClick();
    }
    if (ParamsEcf()->Tef.USACONSCHEQUETEF) {
        // Kept in the member because InformaCheques returns it. A refusal leaves the fields as
        // typed, so the operator can correct them or cancel.
        consultadoTef_ = ConsultaTef(*cheque);
        if (!consultadoTef_)
            return;
    }
    if (alterado_ > -1)
        Substitui(std::move(cheque));
    else
        Lista(std::move(cheque));
    // A cheque consulted through TEF ends the dialog, and the caller gets true from
    // InformaCheques.
    if (consultadoTef_)
        btOkCheques->click();
}

// With a manager in use the index is the chosen network's; without a network chosen the
// network check runs first, so no consultation goes to a manager nobody picked.
bool TFEncCheque::IndiceGerenciador(int& indice)
{
    const TParamTef& t = ParamsEcf()->Tef;
    // TIPOTEF 2, or neither of the two managers enabled, needs no network: the consultation goes
    // with index 0.
    if (t.TIPOTEF == 2 || (!t.USAGERENCDIAL && !t.USAGERENCDISC)) {
        indice = 0;
        return true;
    }
    if (!rede_ && !CodAdmExit()) {
        CodAdm->setFocus();
        return false;
    }
    // rede_ cannot be null here: either it was already set or CodAdmExit returned true, which it
    // does only with a network.
    indice = rede_->GetBandeira();
    return true;
}

bool TFEncCheque::ConsultaTef(TCheque& cheque)
{
    int indice = 0;
    // The index is settled before an identifier is generated, so a missing network does not use
    // one up.
    if (!IndiceGerenciador(indice))
        return false;
    TTef& tef = *Tef();
    const TParamTef& t = ParamsEcf()->Tef;
    TGuardaOperacao guarda({btOkLancCheque, btCancLancCheque, btLimpaLancCheque, btOkCheques});
    QString identificacao;
    DmPdvFisc()->GeraIdentificadorTef(identificacao);
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    // The cheque keeps its dates as text, while the consultation takes a QDate; the format has to
    // match the mask of the date fields.
    const QDate entrada = QDate::fromString(cheque.GetDtEntrada(), QStringLiteral("dd/MM/yyyy"));
    // Taken from the screen because the TCheque built by MontaCheque does not carry the kind of
    // person.
    const QString pessoa = PessoaCheque->text().trimmed();
    if (!tef.ConsultaChequeTef(indice, identificacao, coo, cheque.GetValor(), pessoa, cheque.GetCnpjCpf(), entrada,
                               cheque.GetBanco(), cheque.GetAgencia(), cheque.GetDigAgencia(), cheque.GetConta(),
                               cheque.GetDigConta(), cheque.GetNumCheque(), cheque.GetDigCheque()))
        return false;
    // The consultation's lines go into the cheque before it is listed, so they travel with it.
    cheque.SetLinhasConsulta(tef.Comprovante);
    // Confirmation is sent only with one of the managers enabled, and with the same index the
    // consultation used.
    if (t.USAGERENCDIAL || t.USAGERENCDISC)
        tef.ConfirmaTransacaoTef(indice);
    return true;
}

void TFEncCheque::Lista(std::unique_ptr<TCheque> cheque)
{
    if (!DmPdvFisc()->VerificaChequeNaoInformado(*cheque))
        return;
    const qint64 valor = EmCentavos(cheque->GetValor());
    // Value and reference are taken before the move, which leaves cheque null; moving the
    // unique_ptr does not move the object it points to.
    const TCheque& listado = *cheque;
    // When the list refuses the cheque, restante_ and the typed fields stay as they are.
    if (!Cheques().Adiciona(std::move(cheque)))
        return;
    restante_ -= valor;
    PerguntaImpressao(listado);
    LimpaCampos();
    MostraLista();
}

// A replacement that would duplicate another listed cheque is refused before anything
// moves: the old cheque and the remaining amount stay as they were.
void TFEncCheque::Substitui(std::unique_ptr<TCheque> cheque)
{
    if (!DmPdvFisc()->VerificaChequeNaoInformado(*cheque))
        return;
    TColCheques& cheques = Cheques();
    for (int i = 0; i < cheques.Count(); ++i)
        if (i != alterado_ && cheques.GetCheque(i)->MesmoCheque(*cheque)) {
            Informa(QStringLiteral("Cheque já Informado!"));
            return;
        }
    // Read before the removal below, which takes the old cheque out of the list.
    const qint64 antigo = EmCentavos(cheques.GetCheque(alterado_)->GetValor());
    const qint64 novo = EmCentavos(cheque->GetValor());
    const TCheque& listado = *cheque;
    cheques.Exclui(alterado_);
    cheques.Adiciona(std::move(cheque));
    // With 50.00 remaining, changing a cheque from 100.00 to 120.00 gives 5000 + 10000 - 12000 =
    // 3000, so 30.00 remains.
    restante_ += antigo - novo;
    PerguntaImpressao(listado);
    LimpaCampos();
    // Back to -1 so that the next entry is not taken for a change of this row.
    alterado_ = -1;
    MostraLista();
}

// The print result is not checked: the printer shows its own failure.
void TFEncCheque::PerguntaImpressao(const TCheque& cheque)
{
    const bool impressoraCheques = ParamsEcf()->ImpCheques.USAIMPCHEQUES;
    // The question is asked only when some printer can do it: the cheque printer in the settings
    // or a fiscal printer that supports cheques.
    if (!impressoraCheques && !ImpressoraFiscal()->SuportaCheque)
        return;
    if (!Confirma(QStringLiteral("Deseja Imprimir o Cheque?")))
        return;
    // Different issue and deposit dates mean a post-dated cheque, so the deposit date is printed
    // on it; with equal dates the message is empty.
    const QString mensagem = cheque.GetDtEmissao() != cheque.GetDtEntrada()
                                 ? QStringLiteral("BOM PARA ") + cheque.GetDtEntrada()
                                 : QString();
    const QDate emissao = QDate::fromString(cheque.GetDtEmissao(), QStringLiteral("dd/MM/yyyy"));
    const TEmpresa* empresa = Empresa();
    // Without a company record the payee and the city go out empty and the printing still takes
    // place.
    const QString favorecido = empresa ? empresa->GetNomeEmpresa() : QString();
    const QString cidade = empresa ? empresa->GetCidade() : QString();
    TGuardaOperacao guarda({btIncCheque, btAltCheque, btExcCheque, BtCaptura, btOkCheques});
    // The cheque printer comes first when both could print. It gets the bank code padded to four
    // places, while the fiscal printer gets it as the cheque holds it.
    if (impressoraCheques)
        DialogosFechamento::ImprimeChequeDP20.Abre(Funcoes()->PreencheZeros(cheque.GetBanco(), 4), cheque.GetValor(),
                                                   emissao, mensagem, favorecido, cidade);
    else
        ImpressoraFiscal()->ImprimeCheque(cheque.GetBanco(), cheque.GetValor(), emissao, mensagem, favorecido, cidade);
}

void TFEncCheque::btCancLancChequeClick()
{
    // Nothing has to be undone: a change reaches the list and restante_ only in Substitui, so
    // clearing the fields is enough.
    LimpaCampos();
    alterado_ = -1;
    MostraLista();
    btIncCheque->setFocus();
}

void TFEncCheque::btLimpaLancChequeClick()
{
    // alterado_ is left alone, so clearing during a change still replaces the same row at OK.
    LimpaCampos();
    DtEmissaoCheque->setFocus();
}
