/*
 * Asks for a period and prints the issued-DAV report for it. Leaving a date field runs its check,
 * and the end date's check repeats the start date's before comparing the two. Once confirmed,
 * PodeConfirmar calls the virtual Confirma, which runs the report and then clears the period for
 * the next one. Descendants reuse the fields and checks and replace Confirma with their own work.
 */
#include "fiscal/forms/RelGerenDAVEmitidos.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "fiscal/RelGerenDAVEmitidos.h"
#include "fiscal/forms/CamposFiscaisForms.h"
#include "fiscal/forms/GuardaTrabalho.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A date field can display its blanks and slashes with nothing typed, so these are taken out
// first: "__/__/____" counts as empty, "1_/__/____" does not.
bool Vazia(const QLineEdit* data)
{
    return data->displayText().remove(QLatin1Char('_')).remove(QLatin1Char('/')).trimmed().isEmpty();
}

} // namespace

TFRelGerenDAVEmitidos::TFRelGerenDAVEmitidos(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FRelGerenDAVEmitidos"));
    setWindowTitle(QStringLiteral("DAV Emitidos"));
    Layout = new QVBoxLayout(this);
    Periodo = new QGroupBox(QStringLiteral("Informe o período"), this);
    auto* linha = new QHBoxLayout(Periodo);
    DataIni = NovoCampoData(Periodo, "DataIni");
    DataFim = NovoCampoData(Periodo, "DataFim");
    linha->addWidget(DataIni);
    linha->addWidget(new QLabel(QStringLiteral("à"), Periodo));
    linha->addWidget(DataFim);
    Layout->addWidget(Periodo);
    BtOk = NovoBotao(this, "BtOk", QStringLiteral("&OK"));
    BtCancelar = NovoBotao(this, "BtCancelar", QStringLiteral("&Cancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtOk);
    botoes->addWidget(BtCancelar);
    Layout->addLayout(botoes);
    connect(BtOk, &QPushButton::clicked, this, &TFRelGerenDAVEmitidos::Ok);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts call the same Ok and reject as the buttons, so both routes pass the same
    // checks.
    DefineAtalho(QLatin1Char('O'), [this] { Ok(); });
    DefineAtalho(QLatin1Char('C'), [this] { reject(); });
    DefineVerificacao(DataIni, [this] { return VerificaDataInicial(); });
    DefineVerificacao(DataFim, [this] { return VerificaDataFinal(); });
    DataIni->setFocus();
}

QWidget* TFRelGerenDAVEmitidos::CampoInicial() const
{
    return DataIni;
}

bool TFRelGerenDAVEmitidos::VerificaDataInicial()
{
    return ValidaData(*Funcoes(), DataIni, QStringLiteral("Data Inicial"), true);
}

bool TFRelGerenDAVEmitidos::VerificaDataFinal()
{
    // The start date is checked again here because the comparison below needs two valid dates.
    if (!VerificaDataInicial())
        return false;
    if (!ValidaData(*Funcoes(), DataFim, QStringLiteral("Data Final"), true))
        return false;
    // Equal dates pass, so a single day is a valid period. On a reversed period only the end date
    // is cleared, and the focus returns to it.
    if (LeDataBr(DataFim->text()) < LeDataBr(DataIni->text())) {
        MostraMensagem(QStringLiteral("A Data Inicial não pode ser maior que a Data Final."), mtInformacao);
        DataFim->clear();
        DataFim->setFocus();
        return false;
    }
    // Only when the end date is left with Enter: OK runs the same check on its own way out.
    // The focus is placed here, so Enter does not carry it on past OK.
    if (UltimaTecla() == Qt::Key_Return || UltimaTecla() == Qt::Key_Enter) {
        BtOk->setFocus();
        return false;
    }
    return true;
}

void TFRelGerenDAVEmitidos::LimpaDatas()
{
    DataIni->clear();
    DataFim->clear();
    // Goes through the virtual CampoInicial, so a descendant with a field ahead of the dates can
    // send the focus there.
    CampoInicial()->setFocus();
}

bool TFRelGerenDAVEmitidos::eventFilter(QObject* alvo, QEvent* evento)
{
    auto* widget = qobject_cast<QWidget*>(alvo);
    // With anything typed in either date, Esc clears the period and is consumed here; with both
    // empty it goes on to PosDialog. The window test leaves Esc alone in other windows, such as a
    // message box opened over this one.
    if (evento->type() == QEvent::KeyPress && widget && widget->window() == this
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && !(Vazia(DataIni) && Vazia(DataFim))) {
        DataIni->clear();
        DataFim->clear();
        DataIni->setFocus();
        return true;
    }
    return PosDialog::eventFilter(alvo, evento);
}

bool TFRelGerenDAVEmitidos::PodeConfirmar()
{
    Confirma();
    return false;
}

void TFRelGerenDAVEmitidos::Confirma()
{
    // The dates go to the report as typed text, read before LimpaDatas empties the fields.
    const QString ini = DataIni->text();
    const QString fim = DataFim->text();
    ExecutaTrabalho({BtOk, BtCancelar}, nullptr, [&] { fiscal::ImprimeRelatorioDAV(ini, fim); });
    LimpaDatas();
}
