/*
 * Lets the operator teach the program where a bank keeps the account in the cheque's line. A
 * reading goes to `regras_` and its parts are shown; the four buttons then ask the rules for an
 * adjusted account, and "Ok" asks them to confirm it. The line lives in `regras_` and the screen
 * only mirrors it, so both must be cleared together, as `Limpa` does. After a successful save the
 * dialog stays open for another cheque.
 */
#include "services/forms/ConfLeitor.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Mensagem.h"
#include "services/forms/CamposCmc7.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <exception>

namespace {

const char* const kInstrucoes[] = {"1- Passe o cheque no leitor e confira os dados ",
                                   "impressos na tela com os dados do cheque.",
                                   "",
                                   "2- Caso a conta esteja errada, configure-a de acordo ",
                                   "com o nº correto (sem dígito verificador) pelos ",
                                   "botões abaixo."};

// One row for each button: object name, caption, hint and the adjustment it asks of the rules. The
// constructor creates and connects the buttons from this table, so a new adjustment needs only a
// new row.
struct BotaoConta {
    const char* nome;
    const char* texto;
    const char* dica;
    cmc7::Botao botao;
};
constexpr BotaoConta kBotoesConta[] = {
    {"BtMenosE", "- <", "Retira dígitos a esquerda da conta", cmc7::Botao::MenosE},
    {"BtMaisE", "+ <", "Acrescenta dígitos a esquerda da conta", cmc7::Botao::MaisE},
    {"BtMenosD", "> -", "Retira dígitos a direita da conta", cmc7::Botao::MenosD},
    {"BtMaisD", "> +", "Acrescenta dígitos a direita da conta", cmc7::Botao::MaisD},
};

// A field that displays what the reader gave: it cannot be edited and is skipped when moving by
// keyboard, which leaves the account to be changed by the buttons alone.
QLineEdit* SoLeitura(QWidget* pai, const char* nome)
{
    QLineEdit* campo = NovoCampo(pai, nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

QPlainTextEdit* Instrucoes(QWidget* pai)
{
    auto* memo = new QPlainTextEdit(pai);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    QStringList linhas;
    for (const char* linha : kInstrucoes)
        linhas << QString::fromUtf8(linha);
    memo->setPlainText(linhas.join(QLatin1Char('\n')));
    // Room for seven lines of text plus 8 pixels, one line more than the six instructions: with a
    // line spacing of 16 it gives 120 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 7 + 8);
    return memo;
}

} // namespace

TFConfLeitor::TFConfLeitor(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FConfLeitor"));
    setWindowTitle(QStringLiteral("Configuração do Leitor de Cheques"));
    DefineTeclaOk(0);
    CodBarra = NovoCampo(this, "CodBarra", cmc7::kTamanhoMaximo);
    CodBarra->setToolTip(QStringLiteral("Passe o Cheque no Leitor"));
    CampoMaiusculo(CodBarra);
    CodBanco = SoLeitura(this, "CodBanco");
    MostraBanco = SoLeitura(this, "MostraBanco");
    CodAgen = SoLeitura(this, "CodAgen");
    NumCheque = SoLeitura(this, "NumCheque");
    Conta = SoLeitura(this, "Conta");
    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("Código de Barra:"), CodBarra);
    auto* banco = new QHBoxLayout;
    CodBanco->setFixedWidth(CodBanco->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    banco->addWidget(CodBanco);
    banco->addWidget(MostraBanco);
    dados->addRow(QStringLiteral("Banco:"), banco);
    dados->addRow(QStringLiteral("Agência:"), CodAgen);
    dados->addRow(QStringLiteral("Nº Cheque:"), NumCheque);
    dados->addRow(QStringLiteral("Conta:"), Conta);

    auto* grupo = new QGroupBox(QStringLiteral(" Config. da Conta "), this);
    auto* botoesConta = new QHBoxLayout(grupo);
    for (const BotaoConta& b : kBotoesConta) {
        // The captions are plain ASCII, while the hints have accents and must be decoded as UTF-8.
        QPushButton* botao = NovoBotao(grupo, b.nome, QLatin1String(b.texto));
        botao->setToolTip(QString::fromUtf8(b.dica));
        const cmc7::Botao qual = b.botao;
        connect(botao, &QPushButton::clicked, this, [this, qual] { Botao(qual); });
        botoesConta->addWidget(botao);
    }
    // Kept because it receives the focus after a reading and after a refusal. It is found by name,
    // so the name in `kBotoesConta` has to stay the same.
    BtMenosE = grupo->findChild<QPushButton*>(QStringLiteral("BtMenosE"));

    QPushButton* ok = NovoBotao(this, "BtOk", QStringLiteral("&Ok"));
    ok->setToolTip(QStringLiteral("Confirma configuração"));
    QPushButton* limpar = NovoBotao(this, "BtLimpar", QStringLiteral("&Limpar"));
    limpar->setToolTip(QStringLiteral("Limpar"));
    QPushButton* sair = NovoBotao(this, "BtSair", QStringLiteral("&Sair"));
    sair->setToolTip(QStringLiteral("Sair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {ok, limpar, sair})
        botoes->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dados);
    layout->addWidget(Instrucoes(this));
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    setMinimumWidth(460);

    // Connected after the fields are created, since a reading writes to all of them.
    connect(CodBarra, &QLineEdit::textChanged, this, &TFConfLeitor::CodBarraChange);
    connect(ok, &QPushButton::clicked, this, &TFConfLeitor::BtOkClick);
    connect(limpar, &QPushButton::clicked, this, &TFConfLeitor::Limpa);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    CodBarra->setFocus();
}

// Runs for each change of the field and does nothing until the line is complete. A damaged line
// clears the rules and the screen, so the account of an earlier cheque cannot be adjusted by
// mistake.
void TFConfLeitor::CodBarraChange(const QString& texto)
{
    const cmc7::TResultado r = regras_.Le(texto);
    if (r.situacao == cmc7::Situacao::Incompleta)
        return;
    if (r.situacao == cmc7::Situacao::Danificada) {
        AvisaLeituraDanificada();
        Limpa();
        return;
    }
    CamposCmc7{CodBarra, CodBanco, MostraBanco, CodAgen, NumCheque, Conta}.Mostra(texto, r.leitura,
                                                                                  NomeBancoLido(r.leitura.banco));
    // The next step is adjusting the account, so the focus leaves the reader field for the first
    // of the four buttons.
    BtMenosE->setFocus();
}

// Guards the actions that need a cheque: with no line in the rules it warns, sends the operator
// back to the reader field and answers false.
bool TFConfLeitor::ExigeLinha()
{
    if (regras_.TemLinha())
        return true;
    MostraMensagem(QString::fromUtf8(TRegrasConfLeitor::kSemLinha), mtAlerta);
    if (CodBarra->isEnabled() && CodBarra->isVisible())
        CodBarra->setFocus();
    return false;
}

void TFConfLeitor::Botao(cmc7::Botao botao)
{
    // The rules calculate the account from the line they hold; the text on the screen is replaced,
    // never used as the starting point.
    if (ExigeLinha())
        Conta->setText(regras_.Ajusta(botao));
}

void TFConfLeitor::BtOkClick()
{
    if (!ExigeLinha())
        return;
    try {
        // There are three outcomes: a refusal is shown and the focus returns to the buttons, a
        // save clears everything for the next cheque, and neither one leaves the screen as it was.
        const TRegrasConfLeitor::TConfirmacao feito =
            regras_.Confirma(CodBanco->text(), CodAgen->text(), NumCheque->text(), Conta->text());
        if (!feito.recusa.isEmpty()) {
            MostraMensagem(feito.recusa, mtAlerta);
            BtMenosE->setFocus();
        } else if (feito.gravado) {
            Limpa();
        }
    } catch (const std::exception& e) {
        // Caught here because an exception must not pass through Qt's event loop. The reading
        // stays on the screen, so "Ok" can be tried again.
        MostraMensagem(QString::fromUtf8(e.what()), mtErro);
    }
}

void TFConfLeitor::Limpa()
{
    // The rules forget the line too; otherwise `ExigeLinha` would still accept the buttons over
    // empty fields.
    regras_.Limpa();
    for (QLineEdit* campo : {CodBarra, CodBanco, MostraBanco, CodAgen, NumCheque, Conta}) {
        // Keeps the clearing of `CodBarra` from coming back through `CodBarraChange`.
        const QSignalBlocker bloqueio(campo);
        campo->clear();
    }
    CodBarra->setFocus();
}
