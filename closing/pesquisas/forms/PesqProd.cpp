#include "closing/pesquisas/forms/PesqProd.h"

#include "closing/kit/CampoModelo.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/LargurasGrade.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kSecaoColunas = QStringLiteral("CONFIG_COLUNA");

QString ArquivoIni()
{
    return plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"));
}

// The mark of a product on promotion today: a small price tag.
QPixmap MarcaPromocao()
{
    QPixmap marca(14, 14);
    marca.fill(Qt::transparent);
    QPainter p(&marca);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xD0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, 14, 14);
    p.setPen(Qt::white);
    QFont fonte = p.font();
    fonte.setPixelSize(10);
    fonte.setBold(true);
    p.setFont(fonte);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("%"));
    return marca;
}

// The PR column shows no text: only the mark, 4 pixels in and 1 down, on the rows whose PR
// is "1".
class DelegatePR : public QStyledItemDelegate {
public:
    explicit DelegatePR(QObject* pai) : QStyledItemDelegate(pai), marca_(MarcaPromocao()) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionViewItem limpa = opcao;
        initStyleOption(&limpa, indice);
        limpa.text.clear();
        QStyledItemDelegate::paint(painter, limpa, QModelIndex());
        if (indice.data(Qt::EditRole).toString().trimmed() == u"1")
            painter->drawPixmap(opcao.rect.left() + 4, opcao.rect.top() + 1, marca_);
    }

private:
    QPixmap marca_;
};

} // namespace

TFPesqProd::TFPesqProd(QWidget* parent) : SearchDialog(parent)
{
    setObjectName(QStringLiteral("FPesqProd"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    LbInforma = new QLabel(QStringLiteral("Informe a descrição ou parte da descrição do Produto:"), this);
    // The search compares the description's start with the first 50 characters typed.
    EdtProduto = NovoCampo(this, "EdtProduto", 50);
    CampoMaiusculo(EdtProduto);
    Grade()->setObjectName(QStringLiteral("DbGridProd"));
    Grade()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    delegatePR_ = new DelegatePR(Grade());
    connect(Grade()->horizontalHeader(), &QHeaderView::sectionResized, this, &TFPesqProd::LarguraMudou);
    btOkReceber = NovoBotao(this, "btOkReceber", QStringLiteral("F4 - &Ok"));
    btCancReceber = NovoBotao(this, "btCancReceber", QStringLiteral("&Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbInforma);
    layout->addWidget(EdtProduto);
    layout->addWidget(Grade(), 1);
    layout->addLayout(LinhaBotoes(btOkReceber, btCancReceber));
    resize(760, 420);

    TDmPdvFisc& banco = *DmPdvFisc();
    colunas_ = banco.MontaColunasPesqProduto();
    DefinePesquisa(EdtProduto, [this] { Pesquisa(); });
    // Bound from the start, with no statement run: the grid starts empty.
    Vincula(banco.PesquisaProdutos(SemPesquisa()));
}

QString TFPesqProd::PesquisaProduto()
{
    EdtProduto->setFocus();
    QString codigo;
    if (Executa())
        codigo = Valor(QStringLiteral("CodProd")).toString();
    DefineFonte(nullptr, {});
    return codigo;
}

bool TFPesqProd::Pesquisa()
{
    Vincula(DmPdvFisc()->PesquisaProdutos(EdtProduto->text()));
    const bool nada = LinhaAtual() < 0;
    if (nada)
        EdtProduto->setFocus();
    else
        Grade()->setFocus();
    return nada;
}

void TFPesqProd::Vincula(QAbstractItemModel* fonte)
{
    DefineFonte(fonte, colunas_, true);
    if (!fonte)
        return;
    const int pr = ColunaDoCampo(*fonte, QStringLiteral("PR"));
    if (pr >= 0)
        Grade()->setItemDelegateForColumn(pr, delegatePR_);
}

bool TFPesqProd::PodeConfirmar()
{
    if (LinhaAtual() >= 0)
        return true;
    Pesquisa();
    return false;
}

// A width the operator drags is kept (the search's own sizing is not), so the next
// search and the next opening show it.
void TFPesqProd::LarguraMudou(int coluna, int, int largura)
{
    const QAbstractItemModel* modelo = Fonte();
    if (!modelo || AjustandoLarguras(*Grade()))
        return;
    for (TColunaGrade& c : colunas_)
        if (ColunaDoCampo(*modelo, c.campo) == coluna)
            c.largura = largura;
}

// A position with a stored width shows it; one without fits its title and rows.
void TFPesqProd::CarregaColunas()
{
    const plataforma::WinIniFile ini(ArquivoIni());
    for (int ordem = 0; ordem < colunas_.size(); ++ordem)
        colunas_[ordem].largura = ini.ReadInteger(kSecaoColunas, QStringLiteral("COLUNA%1").arg(ordem), 0);
    if (QAbstractItemModel* modelo = Fonte())
        Vincula(modelo);
}

// Only the widths stored or dragged: a column the operator never sized goes on fitting
// what each search finds.
void TFPesqProd::GravaColunas()
{
    try {
        plataforma::WinIniFile ini(ArquivoIni());
        for (int ordem = 0; ordem < colunas_.size(); ++ordem)
            if (colunas_[ordem].largura > 0)
                ini.WriteInteger(kSecaoColunas, QStringLiteral("COLUNA%1").arg(ordem), colunas_[ordem].largura);
    } catch (const plataforma::ErroIni& e) {
        // The search closes anyway; the operator learns that the widths were not kept.
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
}

void TFPesqProd::showEvent(QShowEvent* evento)
{
    if (!larguraLida_) {
        larguraLida_ = true;
        CarregaColunas();
    }
    SearchDialog::showEvent(evento);
}

void TFPesqProd::done(int resultado)
{
    GravaColunas();
    SearchDialog::done(resultado);
}
