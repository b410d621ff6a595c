/*
 * Searches one customer's open receivable documents by due date and number, shows them for marking
 * and passes the marked ones to the settlement dialog. A search goes from ValidaCliente through
 * the date defaults to Pesquisa, which fills modelo_ for the screen and puts the list into the
 * closing record of EncerramentoDaVenda. HabilitaCampos switches the dialog between two phases,
 * either the search fields or the list being enabled. BtLiquidarClick replaces the closing
 * record's list with the marked documents before it opens TFLiquidaReceber, and any outcome but an
 * abandoned settlement closes this dialog too. Closing it starts a new sale through done.
 */
#include "closing/receber/forms/ConsultaReceber.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/VendaEmFechamento.h"
#include "closing/kit/forms/NovosControles.h"
#include "closing/receber/DocumentosReceberModelo.h"
#include "closing/receber/forms/LiquidaReceber.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kMascaraTotal = QStringLiteral("#######0.00");
const QString kNadaSelecionado = QStringLiteral("Não foi selecionado nenhum documento");

// The mask keeps its slashes in the text: with nothing typed, text() gives "//" and not an empty
// string, so test the field with DataVazia and not with isEmpty().
QLineEdit* CampoData(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    campo->setInputMask(QStringLiteral("99/99/9999;_"));
    return campo;
}

// Looks at the digits alone, so the "//" that the mask leaves behind counts as empty, while a date
// typed in part does not.
bool DataVazia(const QLineEdit* campo)
{
    return Funcoes()->SomenteNumeros(campo->text()).isEmpty();
}

// A partial or impossible date, such as 31/02/2020, gives an invalid QDate and no exception.
QDate LeData(const QLineEdit* campo)
{
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

QLabel* Total(QWidget* pai, const char* nome)
{
    auto* rotulo = new QLabel(QStringLiteral("0,00"), pai);
    rotulo->setObjectName(QLatin1String(nome));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setMinimumWidth(100);
    return rotulo;
}

} // namespace

TFConsultaReceber::TFConsultaReceber(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FConsultaReceber"));
    setWindowTitle(QStringLiteral("Consulta Documentos em Aberto"));
    DefineTeclaOk(0); // no OK key: "&OK" searches, and only when pressed
    modelo_ = new DocumentosReceberModelo(this);

    CodCliente = NovoCampo(this, "CodCliente", 8);
    MostraCliente = NovoCampo(this, "MostraCliente");
    MostraCliente->setReadOnly(true);
    MostraCliente->setFocusPolicy(Qt::NoFocus);
    EdtInicio = CampoData(this, "EdtInicio");
    EdtFim = CampoData(this, "EdtFim");
    EdtCodDocto = NovoCampo(this, "EdtCodDocto", 20);
    CampoMaiusculo(EdtCodDocto);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    SgDocumentos = new QTableView(this);
    SgDocumentos->setObjectName(QStringLiteral("SgDocumentos"));
    SgDocumentos->setModel(modelo_);
    SgDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgDocumentos->setSelectionMode(QAbstractItemView::SingleSelection);
    SgDocumentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgDocumentos->verticalHeader()->setVisible(false);
    SgDocumentos->horizontalHeader()->setStretchLastSection(true);
    SgDocumentos->setMinimumSize(720, 220);
    BtLiquidar = NovoBotao(this, "BtLiquidar", QStringLiteral("Li&quidar"));
    BtLimpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    BtSair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    CkSelecao = new QCheckBox(QStringLiteral("&Marcar Todos"), this);
    CkSelecao->setObjectName(QStringLiteral("CkSelecao"));
    LbTotalSemJuros = Total(this, "LbTotalSemJuros");
    LbTotalComJuros = Total(this, "LbTotalComJuros");
    StRodape = new QStatusBar(this);
    StRodape->setObjectName(QStringLiteral("StRodape"));
    StRodape->setSizeGripEnabled(false);

    auto* cliente = new QHBoxLayout;
    cliente->addWidget(CodCliente);
    cliente->addWidget(MostraCliente, 1);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(EdtInicio);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(EdtFim);
    periodo->addStretch();
    auto* filtro = new QFormLayout;
    filtro->addRow(QStringLiteral("Cliente:"), cliente);
    filtro->addRow(QStringLiteral("Vencimento:"), periodo);
    filtro->addRow(QStringLiteral("Documento:"), EdtCodDocto);
    auto* busca = new QHBoxLayout;
    busca->addLayout(filtro, 1);
    busca->addWidget(BtOk, 0, Qt::AlignBottom);

    auto* totais = new QGridLayout;
    totais->addWidget(CkSelecao, 0, 0, 2, 1);
    totais->addWidget(new QLabel(QStringLiteral("Total Geral sem Juros R$:"), this), 0, 1);
    totais->addWidget(LbTotalSemJuros, 0, 2);
    totais->addWidget(new QLabel(QStringLiteral("Total Geral com Juros R$:"), this), 1, 1);
    totais->addWidget(LbTotalComJuros, 1, 2);
    totais->setColumnStretch(0, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {BtLiquidar, BtLimpar, BtSair})
        botoes->addWidget(b);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(busca);
    tudo->addWidget(SgDocumentos, 1);
    tudo->addLayout(totais);
    tudo->addLayout(botoes);
    tudo->addWidget(StRodape);

    setTabOrder(CodCliente, EdtInicio);
    setTabOrder(EdtInicio, EdtFim);
    setTabOrder(EdtFim, EdtCodDocto);
    setTabOrder(EdtCodDocto, BtOk);
    setTabOrder(BtOk, SgDocumentos);
    setTabOrder(SgDocumentos, BtLiquidar);
    setTabOrder(BtLiquidar, BtLimpar);
    setTabOrder(BtLimpar, BtSair);
    setTabOrder(BtSair, CkSelecao);

    // Answers false for a failed lookup and also for a customer just picked from the search. Focus
    // goes back to the code only in the search phase: once a list is shown, HabilitaCampos has
    // disabled the field.
    DefineVerificacao(CodCliente, [this] {
        if (ValidaCliente())
            return true;
        if (CodCliente->isEnabled())
            CodCliente->setFocus();
        return false;
    });
    // ValidaDataInicial returns nothing, so the verdict is read from the focus: if it stands on
    // EdtInicio after the validation, the check answers false. The check of EdtFim works the same
    // way.
    DefineVerificacao(EdtInicio, [this] {
        ValidaDataInicial();
        return focusWidget() == EdtInicio ? false : true;
    });
    DefineVerificacao(EdtFim, [this] {
        ValidaDataFinal();
        return focusWidget() == EdtFim ? false : true;
    });
    connect(BtOk, &QPushButton::clicked, this, &TFConsultaReceber::BtOkClick);
    connect(BtLiquidar, &QPushButton::clicked, this, &TFConsultaReceber::BtLiquidarClick);
    connect(BtLimpar, &QPushButton::clicked, this, &TFConsultaReceber::BtLimparClick);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
    // Uses clicked, which Qt emits for the operator's action but not for setChecked, so
    // LimpaCampos can untick the box without marking or unmarking rows through this path.
    connect(CkSelecao, &QCheckBox::clicked, this, [this](bool marca) { modelo_->MarcaTodos(marca); });
    // Has the same effect as the space bar, which eventFilter handles.
    connect(SgDocumentos, &QTableView::doubleClicked, this,
            [this](const QModelIndex& indice) { modelo_->Alterna(indice.row()); });
    // Opens in the search phase: the list, "Liquidar" and the mark-all box stay disabled until
    // Pesquisa has a result.
    HabilitaCampos(true);
}

TFConsultaReceber::~TFConsultaReceber() = default;

void TFConsultaReceber::Executa(QWidget* dono)
{
    TFConsultaReceber consulta(dono);
    consulta.exec();
}

// The lookup's answer becomes the closing record's customer, an empty one when the code is
// unknown (the lookup told the operator already).
bool TFConsultaReceber::ValidaCliente()
{
    QString codigo = CodCliente->text().trimmed();
    // Noted before the field is filled from the search, since afterwards a picked code looks just
    // like a typed one.
    const bool pesquisou = codigo.isEmpty();
    if (pesquisou) {
        codigo = DialogosFechamento::PesquisaClienteEncerramento.Abre().trimmed();
        CodCliente->setText(codigo);
        if (codigo.isEmpty())
            return false;
    }
    std::unique_ptr<TCliente> cliente;
    try {
        // An exception here leaves the customer in the closing record as it was, unlike an unknown
        // code, which replaces it with an empty one.
        cliente = DmPdvFisc()->BuscaCliente(codigo);
    } catch (const std::exception& e) {
        Erro(TextoExcecao(e));
        return false;
    }
    if (!cliente) {
        // Without this the closing record would keep the customer of an earlier lookup while the
        // fields on screen are blank.
        EncerramentoDaVenda().SetCliente(std::make_unique<TCliente>());
        MostraCliente->clear();
        CodCliente->clear();
        CodCliente->setFocus();
        return false;
    }
    // Both fields are filled before the move below, after which `cliente` is null. The code shown
    // is the one from the record found, which replaces what was typed.
    CodCliente->setText(cliente->GetCodCliente());
    MostraCliente->setText(cliente->GetNome());
    EncerramentoDaVenda().SetCliente(std::move(cliente));
    // After a pick from the search the operator presses "&OK" again.
    return !pesquisou;
}

// An empty start becomes 01/01/1950 before the period is validated. With both dates left empty the
// search therefore runs from 01/01/1950 to 01/01/2999.
void TFConsultaReceber::ValidaDataInicial()
{
    if (DataVazia(EdtInicio))
        EdtInicio->setText(QStringLiteral("01/01/1950"));
    ValidaPeriodo(*Funcoes(), EdtInicio, EdtFim, true, QStringLiteral("Ini"), QStringLiteral("Data Inicial"),
                  QStringLiteral("Data Final"));
}

// The counterpart for the end date: it is validated against the same pair of fields, with
// 01/01/2999 standing for no limit.
void TFConsultaReceber::ValidaDataFinal()
{
    if (DataVazia(EdtFim))
        EdtFim->setText(QStringLiteral("01/01/2999"));
    ValidaPeriodo(*Funcoes(), EdtInicio, EdtFim, true, QStringLiteral("Fim"), QStringLiteral("Data Inicial"),
                  QStringLiteral("Data Final"));
}

// Fills whatever date is still empty, for the case where "&OK" is pressed without a visit to the
// date fields. Pesquisa reads them through LeData, which would give an invalid date for an empty
// one.
void TFConsultaReceber::DatasPadrao()
{
    ValidaDataInicial();
    ValidaDataFinal();
}

// The customer comes first: a failed lookup, or a code just picked from the search, ends here
// before the dates are filled or the documents are read.
void TFConsultaReceber::BtOkClick()
{
    if (!ValidaCliente()) {
        CodCliente->setFocus();
        return;
    }
    DatasPadrao();
    Pesquisa();
}

// A database failure leaves the dialog as it was, with the reason shown.
void TFConsultaReceber::Pesquisa()
{
    std::unique_ptr<TColDocuRec> documentos;
    try {
        documentos = DmPdvFisc()->BuscaDocumentosReceber(CodCliente->text().trimmed(), EdtCodDocto->text().trimmed(),
                                                         LeData(EdtInicio), LeData(EdtFim));
    } catch (const std::exception& e) {
        Erro(TextoExcecao(e));
        return;
    }
    // A null list means that nothing was found. BtLimparClick then empties the filters as well, so
    // the operator starts again from the customer code.
    if (!documentos) {
        MostraMensagem(QStringLiteral("Não foram encontrados documentos em aberto para este cliente!"), mtInformacao,
                       mbOk);
        BtLimparClick();
        return;
    }
    // The model reads the list before it is moved into the closing record, since `documentos` is
    // null after the move.
    modelo_->Preenche(*documentos);
    SgDocumentos->resizeColumnsToContents();
    EncerramentoDaVenda().SetColDocuRec(std::move(documentos));
    MostraTotais();
    HabilitaCampos(false);
    // A list can arrive without giving the model a row. "Sair" is disabled in this phase, so the
    // focus goes to "Limpar", which leads back to the search.
    if (modelo_->rowCount() == 0) {
        BtLimpar->setFocus();
    } else {
        StRodape->showMessage(QStringLiteral("Duplo Click ou Barra de Espaço seleciona o documento"));
        SgDocumentos->setFocus();
        SgDocumentos->selectRow(0);
    }
    QCoreApplication::processEvents();
}

// Called once for each successful search. Marking a row does not come through here; the marked
// amount is taken from TotalSelecionado when "Liquidar" is pressed.
void TFConsultaReceber::MostraTotais()
{
    const TFuncoesVorpane& f = *Funcoes();
    LbTotalSemJuros->setText(f.FormataValorAlinhado(kMascaraTotal, modelo_->TotalSemJuros()).trimmed());
    LbTotalComJuros->setText(f.FormataValorAlinhado(kMascaraTotal, modelo_->TotalComJuros()).trimmed());
}

double TFConsultaReceber::TotalSelecionado() const
{
    return modelo_->TotalSelecionado();
}

void TFConsultaReceber::BtLiquidarClick()
{
    if (TotalSelecionado() == 0) {
        MostraMensagem(kNadaSelecionado, mtInformacao, mbOk);
        return;
    }
    // The amount to pay is added up from the very documents handed over, so the total and the list
    // agree: documents of 100.00 and 50.25 give 150.25. A sum of zero or less is refused before
    // the closing record is touched.
    std::unique_ptr<TColDocuRec> selecionados = modelo_->Selecionados();
    totalDocumentos_ = 0;
    for (const auto& d : *selecionados)
        totalDocumentos_ += d->GetValorDocto();
    if (totalDocumentos_ <= 0) {
        MostraMensagem(kNadaSelecionado, mtInformacao, mbOk);
        return;
    }
    TEncerramento& enc = EncerramentoDaVenda();
    // From here the closing record holds only the marked documents, in place of the whole search
    // result. It is set anew on each attempt, because the settlement dialog cleans the closing
    // record whenever it closes.
    enc.SetColDocuRec(std::move(selecionados));
    // The customer is written back from the fields on each attempt, and created first if the
    // closing record holds none, as the next two lines need an object to write to.
    if (!enc.GetCliente())
        enc.SetCliente(std::make_unique<TCliente>());
    enc.GetCliente()->SetCodCliente(CodCliente->text().trimmed());
    enc.GetCliente()->SetNome(MostraCliente->text());
    TFLiquidaReceber liquidacao(this);
    liquidacao.SetCliente(CodCliente->text().trimmed() + QLatin1Char('-') + MostraCliente->text());
    liquidacao.SetTotalPagar(totalDocumentos_);
    // A failed settlement closes the consultation just like a recorded one. Only an abandoned one
    // leaves it open, with the model untouched for another attempt.
    if (liquidacao.Liquida() != TFLiquidaReceber::Resultado::Abandonada)
        accept();
}

void TFConsultaReceber::BtLimparClick()
{
    LimpaCampos();
    HabilitaCampos(true);
    CodCliente->setFocus();
}

// Resets the screen and the model only. The closing record keeps its customer and list until the
// next lookup and search replace them, or until closing starts a new sale.
void TFConsultaReceber::LimpaCampos()
{
    for (QLineEdit* campo : {CodCliente, MostraCliente, EdtInicio, EdtFim, EdtCodDocto})
        campo->clear();
    LbTotalSemJuros->setText(QStringLiteral("0,00"));
    LbTotalComJuros->setText(QStringLiteral("0,00"));
    modelo_->Limpa();
    CkSelecao->setChecked(false);
    StRodape->clearMessage();
    totalDocumentos_ = 0;
}

// The two groups are in opposite states, so the filters cannot change while their result is on
// screen. BtLimpar is in neither group and stays usable as the way back. The focus is set last
// because Qt gives none to a disabled widget.
void TFConsultaReceber::HabilitaCampos(bool habilita)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{CodCliente, MostraCliente, EdtInicio, EdtFim, EdtCodDocto, BtSair, BtOk})
        w->setEnabled(habilita);
    for (QWidget* w : std::initializer_list<QWidget*>{SgDocumentos, BtLiquidar, CkSelecao})
        w->setEnabled(!habilita);
    if (habilita)
        CodCliente->setFocus();
}

// Space toggles the mark on the current row. Returning true keeps the key from the table view,
// which has its own handling for it.
bool TFConsultaReceber::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (alvo == SgDocumentos || alvo == SgDocumentos->viewport())
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
        modelo_->Alterna(SgDocumentos->currentIndex().row());
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

// Every way out prepares the next sale: the closing record served as this dialog's store.
void TFConsultaReceber::done(int resultado)
{
    PosDialog::done(resultado);
    // Guards against a second call, since accept, reject and closing the window all lead to done:
    // NovaVenda must run once for each dialog.
    if (fechado_)
        return;
    fechado_ = true;
    ControlePDV()->NovaVenda();
}

// Must run before the opening is used. The parent window is looked up at each opening, not at
// registration.
void RegistraDialogosReceber()
{
    DialogosFechamento::ConsultaReceber.Registra([] { TFConsultaReceber::Executa(QApplication::activeWindow()); });
}
