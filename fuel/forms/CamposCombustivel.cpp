/*
 * Builds the controls common to the fuel dialogs and wraps the opening of those that need the
 * nozzle list. CamposBico creates its widgets as children of the dialog and keeps plain pointers
 * to them, so it must not be used after the dialog is gone. The rules stay in TEntradaBico, from
 * which Mostra() copies the current state to the screen.
 */
#include "fuel/forms/CamposCombustivel.h"

#include "closing/kit/forms/NovosControles.h"
#include "closing/kit/forms/PosDialog.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"
#include "fuel/EntradaBico.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

QLineEdit* NovoMostrador(QWidget* pai, const char* nome)
{
    auto* mostrador = new QLineEdit(pai);
    mostrador->setObjectName(QLatin1String(nome));
    mostrador->setReadOnly(true);
    // Keeps Tab and the mouse from stopping at a field that cannot be edited.
    mostrador->setFocusPolicy(Qt::NoFocus);
    return mostrador;
}

CamposBico::CamposBico(QWidget* pai, QFormLayout* campos, const TEntradaBico& bicos)
    : EdtBico(NovoCampo(pai, "EdtBico", 2)), CmbBico(new QComboBox(pai)),
      EdtCombustivel(NovoMostrador(pai, "EdtCombustivel")), EdtTanque(NovoMostrador(pai, "EdtTanque"))
{
    CmbBico->setObjectName(QStringLiteral("CmbBico"));
    // The rows follow the order of bicos, which lets Mostra() use IndiceDe() directly as the
    // list's index.
    for (int i = 0; i < bicos.Quantidade(); ++i)
        CmbBico->addItem(bicos.Bico(i).GetDescBico(), bicos.Bico(i).GetCodBico());
    // Qt selects the first item added to an empty list; -1 leaves the choice open until a nozzle
    // is given.
    CmbBico->setCurrentIndex(-1);
    auto* linha = new QHBoxLayout;
    linha->addWidget(EdtBico);
    linha->addWidget(CmbBico, 1);
    campos->addRow(QStringLiteral("Bico"), linha);
    campos->addRow(QStringLiteral("Combustível"), EdtCombustivel);
    campos->addRow(QStringLiteral("Tanque"), EdtTanque);
}

void CamposBico::Mostra(const TEntradaBico& bicos)
{
    CmbBico->setCurrentIndex(bicos.IndiceDe(bicos.Atual()));
    EdtCombustivel->setText(bicos.TextoCombustivel());
    EdtTanque->setText(bicos.TextoTanque());
}

bool CamposBico::EhEsc(const QWidget* dialogo, QObject* alvo, QEvent* evento) const
{
    // The event type is tested first, since the cast to QKeyEvent is valid only for a key event.
    if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape)
        return false;
    auto* widget = qobject_cast<QWidget*>(alvo);
    // A target in another window, such as a message box or the list's own popup, does not count as
    // this dialog's Esc.
    return widget && widget->window() == dialogo && !CmbBico->view()->isVisible();
}

void NovosBotoes(PosDialog* dialogo, QBoxLayout* layout, const char* nomeSaida, const QString& textoSaida)
{
    QPushButton* ok = NovoBotao(dialogo, "BtnOk", QStringLiteral("&Ok"));
    QPushButton* saida = NovoBotao(dialogo, nomeSaida, textoSaida);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ok);
    botoes->addWidget(saida);
    layout->addLayout(botoes);
    QObject::connect(ok, &QPushButton::clicked, dialogo, &PosDialog::Ok);
    // Leaving goes straight to reject(), past the checks that Ok runs.
    QObject::connect(saida, &QPushButton::clicked, dialogo, &QDialog::reject);
}

std::unique_ptr<TColAbastecimento> ExecutaSobreBicos(const std::function<void()>& executa)
{
    try {
        executa();
    } catch (const ErroLeituraBombas&) {
        MostraMensagem(ErroLeituraBombas::Texto(), mtErro);
    }
    // Runs after a normal end and after the caught read error alike, so the caller gets the
    // pending fuellings in both cases. Other exceptions pass through.
    return DmPdvFisc()->BuscaAbastecimentosBico(QString());
}
