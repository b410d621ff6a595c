/*
 * Builds the fiscal menu and routes every way of pressing a button, by mouse, Enter, Space or
 * letter, through the same click. Botao creates each button and ties it to a method of the menu;
 * ExecutaBotao then runs that method with both groups disabled and puts the focus back afterwards.
 * The settings are read once, in the constructor, so a change shows up only in a menu opened
 * later. The opening of the sales-of-the-period dialog is held in one shared function that
 * DefineVendasPeriodo replaces, and that has to be installed before the menu is built for its
 * button to be enabled.
 */
#include "fiscal/forms/MenuFiscal.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "fiscal/forms/GeraSintegraECF.h"
#include "fiscal/forms/GuardaTrabalho.h"

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>
#include <utility>

namespace {

const QString kTabProd = QStringLiteral("gerar os arquivos eletrônicos de produtos e serviços");

// The single place where the installed opening lives. As a static inside a function it is created
// on first use, so it is ready whichever caller comes first.
AberturaVendasPeriodo& VendasPeriodoInstalada()
{
    static AberturaVendasPeriodo abertura;
    return abertura;
}

// The letter after "&" in a caption, upper case; none when the caption has no accelerator.
QChar Acelerador(const QString& texto)
{
    // "L&X" gives X. A caption without "&", or with "&" as its last character, gives a null QChar,
    // which never equals a typed letter.
    const qsizetype i = texto.indexOf(u'&');
    return i >= 0 && i + 1 < texto.size() ? texto.at(i + 1).toUpper() : QChar();
}

// The buttons the settings hide leave no hole in the group: the others close up in order.
void Reagrupa(QGroupBox* grupo)
{
    auto* grade = static_cast<QGridLayout*>(grupo->layout());
    QList<QWidget*> botoes;
    // takeAt always removes the first item, so the loop ends when the grid is empty. The widgets
    // themselves stay children of the group.
    while (QLayoutItem* item = grade->takeAt(0)) {
        // isHidden is true only for buttons hidden on purpose. isVisible would not serve here,
        // because before the dialog is shown it is false for every button.
        if (item->widget() && !item->widget()->isHidden())
            botoes << item->widget();
        // A layout item that has been taken out belongs to the caller; deleting it does not delete
        // its button.
        delete item;
    }
    // Three buttons to a row: the fifth one has n = 4 and lands in row 1, column 1.
    for (int n = 0; n < botoes.size(); ++n)
        grade->addWidget(botoes.at(n), n / 3, n % 3);
}

} // namespace

TFMenuFiscal::TFMenuFiscal(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FMenuFiscal"));
    setWindowTitle(QStringLiteral("Menu Fiscal"));
    // F4 is not a key of this menu: it would close it as confirmed.
    DefineTeclaOk(Qt::Key_unknown);
    auto* layout = new QVBoxLayout(this);
    auto* leituras = leituras_ = new QGroupBox(QStringLiteral("Leituras"), this);
    auto* arquivos = arquivos_ = new QGroupBox(QStringLiteral("Arquivos Eletrônicos / Relatórios Gerenciais"), this);
    // Each grid installs itself on its group, where Botao and Reagrupa look it up and cast it. It
    // must therefore exist before the first button is made.
    new QGridLayout(leituras);
    new QGridLayout(arquivos);
    layout->addWidget(leituras);
    layout->addWidget(arquivos);

    // The order of these calls sets the place of each button in its grid and the order in which
    // letters are searched. A new button needs a letter not yet in use, or the one created earlier
    // will answer instead.
    BtLeituraX =
        Botao(leituras, "BtLeituraX", QStringLiteral("L&X"), QStringLiteral("Leitura X"), &TFMenuFiscal::LeituraX);
    BtLMFC = Botao(leituras, "BtLMFC", QStringLiteral("LMF&C"), QStringLiteral("Leitura da Memória Fiscal Completa"),
                   &TFMenuFiscal::LMFC);
    BtLMFS = Botao(leituras, "BtLMFS", QStringLiteral("LMF&S"),
                   QStringLiteral("Leitura da Memória Fiscal Simplificada"), &TFMenuFiscal::LMFS);
    BtMFDporData = Botao(leituras, "BtMFDporData", QStringLiteral("&Espelho MFD"),
                         QStringLiteral("Espelho Memória de Fita Detalhe"), &TFMenuFiscal::EspelhoMFD);
    BtArqMFD = Botao(leituras, "BtArqMFD", QStringLiteral("Arq. &MFD"),
                     QStringLiteral("gerar arquivo eletrônico da Memória de Fita Detalhe"), &TFMenuFiscal::ArquivoMFD);
    BtDAVEmitidos = Botao(arquivos, "BtDAVEmitidos", QStringLiteral("DA&V Emitidos <Gerencial>"),
                          QStringLiteral("Relatório Gerencial de DAV's emitidos"), &TFMenuFiscal::DAVEmitidos);
    BtGeraCat52 = Botao(arquivos, "BtGeraCat52", QStringLiteral("&Nota Legal"), QString(), &TFMenuFiscal::NotaLegal);
    BtArqMercadorias =
        Botao(arquivos, "BtArqMercadorias", QStringLiteral("&Tab. Prod."), kTabProd, &TFMenuFiscal::ArqMercadorias);
    BtVendaPeriodo =
        Botao(arquivos, "BtVendaPeriodo", QStringLiteral("Ven&das do Período"), kTabProd, &TFMenuFiscal::VendasPeriodo);
    BtTabIndiceTec = Botao(arquivos, "BtTabIndiceTec", QStringLiteral("Ta&b. Índice Técnico Produção"), kTabProd,
                           &TFMenuFiscal::IndiceTecnico);
    BtArqEstoque = Botao(arquivos, "BtArqEstoque", QStringLiteral("Esto&que"),
                         QStringLiteral("gerar arquivo eletrônico com posição do estoque"), &TFMenuFiscal::ArqEstoque);
    BtMovPorECF =
        Botao(arquivos, "BtMovPorECF", QStringLiteral("Movimento por EC&F"),
              QStringLiteral("gerar o arquivo eletrônico de Movimento por ECF"), &TFMenuFiscal::MovimentoPorECF);
    BtArqDAVEmitidos = Botao(arquivos, "BtArqDAVEmitidos", QStringLiteral("D&AV Emitidos <Arq. Eletrônico> "),
                             QString(), &TFMenuFiscal::ArqDAVEmitidos);
    BtMeiosPgto = Botao(arquivos, "BtMeiosPgto", QStringLiteral("Meios de &Pagto."),
                        QStringLiteral("Relatório Gerencial de Meios de Pagamento"), &TFMenuFiscal::MeiosPagamento);
    BtIdentECF = Botao(arquivos, "BtIdentECF", QStringLiteral("&Identificação do PAF-ECF"),
                       QStringLiteral("Relatório Gerencial de Identificação do PAF-ECF"), &TFMenuFiscal::Identificacao);
    // The fuel station's two reports join the others only in its mode, each with a letter no
    // other button of the menu answers to.
    BtAbastPendente = Botao(arquivos, "BtAbastPendente", QStringLiteral("Abasteciment&os Pendentes"), kTabProd,
                            &TFMenuFiscal::AbastecimentosPendentes);
    BtEncerrantes =
        Botao(arquivos, "BtEncerrantes", QStringLiteral("Ence&rrantes"), QString(), &TFMenuFiscal::Encerrantes);
    Mensagem = new QStatusBar(this);
    Mensagem->setObjectName(QStringLiteral("Mensagem"));
    Mensagem->setSizeGripEnabled(false);
    layout->addWidget(Mensagem);

    // Decided once, while the menu is being built: an opening installed later does not enable the
    // button of a menu already on screen.
    BtVendaPeriodo->setEnabled(bool(VendasPeriodoInstalada()));
    const TParamsEcf& p = *ParamsEcf();
    BtGeraCat52->setVisible(p.ParamEcf.usacat52);
    const bool posto = p.ParamEcf.UsaPosto == QLatin1String("S");
    BtAbastPendente->setVisible(posto);
    BtEncerrantes->setVisible(posto);
    // Has to follow the setVisible calls, as it keeps only the buttons not hidden by then. With
    // the CAT 52 button hidden, BtArqMercadorias moves from the third place to the second.
    Reagrupa(arquivos);
    // Creates the output folder in advance, parent folders included; an existing folder is left as
    // it is.
    QDir().mkpath(Funcoes()->PastaArquivosFiscais());
    BtLeituraX->setFocus();
}

QPushButton* TFMenuFiscal::Botao(QGroupBox* grupo, const char* nome, const QString& texto, const QString& dica,
                                 void (TFMenuFiscal::*acao)())
{
    QPushButton* b = NovoBotao(grupo, nome, texto);
    b->setToolTip(dica);
    // Without this, QDialog could treat a button as the default one and press it on Enter by
    // itself; here the event filter decides what Enter does.
    b->setAutoDefault(false);
    auto* grade = static_cast<QGridLayout*>(grupo->layout());
    // The count is taken before the button is added, so it is the index of the new one: the fourth
    // button of a group gets n = 3, row 1, column 0.
    const int n = grade->count();
    grade->addWidget(b, n / 3, n % 3);
    // The work hangs on the clicked signal, so keys that call click() get the same guards as the
    // mouse. A null action would leave the button without any work.
    if (acao)
        connect(b, &QPushButton::clicked, this, [this, acao] { ExecutaBotao([this, acao] { (this->*acao)(); }); });
    botoes_ << b;
    return b;
}

void TFMenuFiscal::ExecutaBotao(const std::function<void()>& trabalho)
{
    // Remembered before the groups are disabled, because Qt takes the focus away from a widget
    // that becomes disabled.
    QWidget* focado = focusWidget();
    // Disabling the groups disables every button; the one kept disabled on its own stays so.
    ExecutaTrabalho({leituras_, arquivos_}, nullptr, [&] {
        // The guard lives exactly as long as the work and is released on leaving this block, even
        // by an exception.
        TGuardaOperacao operacao;
        trabalho();
    });
    // Nothing had the focus if the pointer is null, and a button no longer visible is left alone.
    if (focado && focado->isVisible())
        focado->setFocus();
}

bool TFMenuFiscal::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(alvo);
    // Only keys for widgets of this very window count. A dialog opened by a button is a window of
    // its own, so letters typed there do not press menu buttons.
    if (evento->type() == QEvent::KeyPress && widget && widget->window() == this) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* focado = qobject_cast<QPushButton*>(focusWidget());
        // Combinations with Alt or Ctrl are left to the normal handling. Shift is allowed, as both
        // the letter and the accelerator are compared in upper case.
        const bool semModificador = !(tecla->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
        if (focado && semModificador
            && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Space)) {
            // Consumed here so that neither the button nor the dialog handles the same key again,
            // which could run the work twice.
            focado->click();
            return true;
        }
        const QChar letra = tecla->text().isEmpty() ? QChar() : tecla->text().at(0).toUpper();
        if (!letra.isNull() && letra.isLetter() && semModificador) {
            // Hidden and disabled buttons are skipped. Typing "d" presses "Ven&das do Período"
            // while it is enabled; otherwise the key goes on to the base dialog.
            for (QPushButton* b : botoes_)
                if (b->isVisible() && b->isEnabled() && Acelerador(b->text()) == letra) {
                    b->click();
                    return true;
                }
        }
    }
    return PosDialog::eventFilter(alvo, evento);
}

void TFMenuFiscal::VendasPeriodo()
{
    // Tested again at the moment of the press, because the shared opening can be replaced while
    // the menu exists.
    if (const AberturaVendasPeriodo& abertura = VendasPeriodoInstalada())
        abertura(QApplication::activeWindow());
}

AberturaVendasPeriodo DefineVendasPeriodo(AberturaVendasPeriodo abertura)
{
    // Swaps in one step and hands back the former opening, so a caller can restore it later. An
    // empty function takes the opening away.
    return std::exchange(VendasPeriodoInstalada(), std::move(abertura));
}

void RegistraDialogosFiscais()
{
    // The menu is built anew at each opening and destroyed on closing, which is why it picks up
    // the current settings every time.
    Dialogos::MenuFiscal.Registra([] {
        TFMenuFiscal menu(QApplication::activeWindow());
        menu.Executa();
    });
    Dialogos::GeraSintegraECF.Registra([] {
        TFGeraSintegraECF sintegra(QApplication::activeWindow());
        sintegra.Executa();
    });
}
