/*
 * Looks up cheques by a customer's document and lists them in a grid. Enter in the document field
 * hands the text to TPesquisaCheque, whose answer supplies the customer, the digits and the mask;
 * the search button then reads the field and the check box and fills the grid. When the field
 * gains focus the mask comes off and the customer is blanked, so a name on show belongs to a
 * document that passed the check.
 */
#include "fuel/forms/PesquisaCheque.h"

#include "closing/kit/NavegadorTeclas.h"
#include "closing/kit/forms/NovosControles.h"
#include "fuel/PesquisaCheque.h"
#include "fuel/forms/CamposCombustivel.h"
#include "fuel/forms/GradeCombustivel.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TFPesquisaCheque::TFPesquisaCheque(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FPesquisaCheque"));
    setWindowTitle(QStringLiteral("Consulta de cheque"));
    EdtCgcCpf = NovoCampo(this, "EdtCgcCpf", 18);
    EdtCgcCpf->setMaximumWidth(EdtCgcCpf->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-000")) + 16);
    EdtCliente = NovoMostrador(this, "EdtCliente");
    ChkDevolvidos = new QCheckBox(QStringLiteral("Mostrar somente cheque devolvidos"), this);
    ChkDevolvidos->setObjectName(QStringLiteral("ChkDevolvidos"));
    GrdCheques = NovaGradeCombustivel(this, "GrdCheques", TPesquisaCheque::Titulos());
    GrdCheques->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("CGC/CPF"), EdtCgcCpf);
    campos->addRow(QStringLiteral("Cliente"), EdtCliente);
    campos->addRow(ChkDevolvidos);
    QPushButton* consulta = NovoBotao(this, "BtnConsulta", QStringLiteral("&Consulta"));
    QPushButton* limpar = NovoBotao(this, "BtnLimpar", QStringLiteral("&Limpar"));
    QPushButton* sair = NovoBotao(this, "BtnSair", QStringLiteral("&Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(consulta);
    botoes->addWidget(limpar);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(GrdCheques, 1);
    layout->addLayout(botoes);
    // Its own width where the display has it; a display of 1024 columns holds it whole.
    QSize tamanho(1100, 460);
    // boundedTo takes the smaller of each dimension: an available area of 1024 by 728 gives a
    // window of 1024 by 460.
    if (const QScreen* tela = screen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    resize(tamanho);
    connect(consulta, &QPushButton::clicked, this, &TFPesquisaCheque::Consulta);
    connect(limpar, &QPushButton::clicked, this, &TFPesquisaCheque::Limpa);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The check runs only when the last key was Enter; otherwise the field is let go as typed,
    // with neither mask nor customer.
    DefineVerificacao(EdtCgcCpf, [this] { return EhEnter(UltimaTecla()) ? SaiDocumento() : true; });
    EdtCgcCpf->installEventFilter(this);
    EdtCgcCpf->setFocus();
}

bool TFPesquisaCheque::SaiDocumento()
{
    const auto documento = TPesquisaCheque::EntraDocumento(EdtCgcCpf->text());
    // A refused document also clears the rows of the earlier search, so they are not read as
    // belonging to it.
    if (!documento) {
        Limpa();
        EdtCgcCpf->setFocus();
        return false;
    }
    EdtCliente->setText(documento->cliente);
    // The mask goes in before the digits, so that setText spreads them over its positions.
    EdtCgcCpf->setInputMask(documento->mascara);
    EdtCgcCpf->setText(documento->digitos);
    return true;
}

void TFPesquisaCheque::Consulta()
{
    // Emptied before the search, so that old rows do not remain if it throws.
    Limpa();
    const QList<QStringList> linhas = TPesquisaCheque::Consulta(EdtCgcCpf->text(), ChkDevolvidos->isChecked());
    GrdCheques->setRowCount(static_cast<int>(linhas.size()));
    // The grid owns the items it is given; setRowCount(0) in Limpa deletes them.
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas[l].size(); ++c)
            GrdCheques->setItem(l, c, new QTableWidgetItem(linhas[l][c]));
}

void TFPesquisaCheque::Limpa()
{
    GrdCheques->setRowCount(0);
}

// The document is typed without the mask that shows it once checked.
bool TFPesquisaCheque::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == EdtCgcCpf && evento->type() == QEvent::FocusIn) {
        const QString texto = EdtCgcCpf->text();
        EdtCgcCpf->setInputMask(QString());
        // A masked field without digits can still return its separators, such as "../-", which
        // counts as empty here. Text with digits goes back with its punctuation.
        EdtCgcCpf->setText(TPesquisaCheque::Digitos(texto).isEmpty() ? QString() : texto);
        EdtCliente->clear();
    }
    // The event is passed on, since the field itself must still see it to take the focus.
    return PosDialog::eventFilter(alvo, evento);
}

// The dialog lives on the stack, so each opening starts with an empty field and grid.
void TFPesquisaCheque::PesquisaCheque(QWidget* dono)
{
    TFPesquisaCheque dialogo(dono);
    dialogo.Executa();
}
