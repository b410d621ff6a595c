/*
 * Asks for up to two extra values described by a descriptor and turns them into a single answer
 * string. The constructor builds two reusable rows, and InformaDados fits them to the descriptor,
 * runs the dialog and has the descriptor assemble the reply. While the dialog runs, campos_ points
 * to the caller's descriptor, and both the confirmation check and the reading of values depend on
 * it. A cancelled dialog gives an empty string.
 */
#include "services/forms/DadosComplementaresNovartis.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "services/RegrasDadosComplementares.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEsquerda = 10;
constexpr int kAlturaPainel = 32;
constexpr int kPixelsPorCaractere = 9;

} // namespace

TFDadosComplementaresNovartis::TFDadosComplementaresNovartis(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FDadosComplementaresNovartis"));
    setWindowTitle(QStringLiteral("Dados Complementares"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        linhas_[i] = CriaLinha(i + 1);
        layout->addWidget(linhas_[i].painel);
    }
    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    QPushButton* cancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &TFDadosComplementaresNovartis::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The panel gets no layout: its children are placed by hand in Prepara, which relies on the fixed
// height set here. Row 1 yields the object names PnlCampo1, LblCampo1, EdtCampo1 and CbCampo1.
TFDadosComplementaresNovartis::LinhaCampo TFDadosComplementaresNovartis::CriaLinha(int numero)
{
    const QByteArray n = QByteArray::number(numero);
    LinhaCampo l;
    l.painel = new QWidget(this);
    l.painel->setObjectName(QLatin1String("PnlCampo" + n));
    l.painel->setFixedHeight(kAlturaPainel);
    l.rotulo = new QLabel(l.painel);
    l.rotulo->setObjectName(QLatin1String("LblCampo" + n));
    l.edit = NovoCampo(l.painel, ("EdtCampo" + n).constData());
    l.check = new QCheckBox(l.painel);
    l.check->setObjectName(QLatin1String("CbCampo" + n));
    return l;
}

// Sets visibility, text, limits and validator on each call, because the same row may have served a
// field of another kind before.
int TFDadosComplementaresNovartis::Prepara(LinhaCampo& l, const TCamposAdicionais::Campo& campo)
{
    const bool marca = campo.Tipo == u'F';
    l.check->setVisible(marca);
    l.rotulo->setVisible(!marca);
    l.edit->setVisible(!marca);
    if (marca) {
        l.check->setText(campo.Rotulo);
        l.check->adjustSize();
        l.check->move(kEsquerda, (kAlturaPainel - l.check->height()) / 2);
        // Zero never wins the maximum taken in InformaDados, so a check box does not push the
        // other row's edit box.
        return 0;
    }
    l.rotulo->setText(campo.Rotulo);
    l.rotulo->adjustSize();
    l.rotulo->move(kEsquerda, (kAlturaPainel - l.rotulo->height()) / 2);
    // A maximum of 0 or less counts as 1, so the box accepts at least one character. The width
    // follows the same limit: 10 characters give 10 * 9 + 8 = 98 pixels.
    l.edit->setMaxLength(std::max(campo.Maximo, 1));
    l.edit->setFixedWidth(std::max(campo.Maximo, 1) * kPixelsPorCaractere + 8);
    l.edit->setValidator(campo.Tipo == u'N'
                             ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), l.edit)
                             : nullptr);
    // The label starts at 10, so adding 20 to its width leaves a gap of 10 before the edit box: a
    // label 70 wide puts the box at 90.
    const int esquerda = l.rotulo->width() + 20;
    l.edit->move(esquerda, (kAlturaPainel - l.edit->sizeHint().height()) / 2);
    return esquerda;
}

QString TFDadosComplementaresNovartis::InformaDados(const TCamposAdicionais& campos)
{
    if (campos.Vazio())
        return {};
    // Only borrowed: the descriptor must stay alive until the dialog closes.
    campos_ = &campos;
    int esquerda = 0;
    for (size_t i = 0; i < 2; ++i) {
        LinhaCampo& l = linhas_[i];
        const bool existe = i < campos.Campos().size();
        l.painel->setVisible(existe);
        if (existe)
            esquerda = std::max(esquerda, Prepara(l, campos.Campos()[i]));
    }
    // Both edit boxes line up on the wider label.
    for (LinhaCampo& l : linhas_)
        l.edit->move(esquerda, l.edit->y());
    // With the boxes at 90 and widths of 98 and 50, the candidates are 188, 140 and 300, so 300
    // wins and the panels get a minimum of 310.
    const int largura = std::max({esquerda + linhas_[0].edit->width(), esquerda + linhas_[1].edit->width(), 300});
    for (LinhaCampo& l : linhas_)
        l.painel->setMinimumWidth(largura + kEsquerda);
    (linhas_[0].check->isVisible() ? static_cast<QWidget*>(linhas_[0].check) : linhas_[0].edit)->setFocus();
    // The values must be read before campos_ is reset, since Valores gives an empty list without
    // it.
    const QString resposta = Executa() ? campos.MontaResposta(Valores()) : QString();
    campos_ = nullptr;
    return resposta;
}

// One value per described field, in the descriptor's order: "S" or "N" for a check box, the typed
// text otherwise. There are two rows, so the descriptor may hold at most two fields.
QStringList TFDadosComplementaresNovartis::Valores() const
{
    QStringList valores;
    for (size_t i = 0; campos_ && i < campos_->Campos().size(); ++i) {
        const LinhaCampo& l = linhas_[i];
        valores << (campos_->Campos()[i].Tipo == u'F' ? QLatin1String(l.check->isChecked() ? "S" : "N")
                                                      : l.edit->text());
    }
    return valores;
}

// Dereferences campos_, so it is valid only while InformaDados is running the dialog.
bool TFDadosComplementaresNovartis::PodeConfirmar()
{
    const std::optional<QString> falha = VerificaDadosComplementares(*campos_, Valores());
    if (!falha)
        return true;
    MostraMensagem(*falha, mtAlerta);
    return false;
}
