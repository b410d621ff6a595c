/*
 * Asks for either a pair of dates or a pair of counters in one dialog. The constructor builds both
 * pairs, attaches their checks and starts on the dates; a caller picks the pair with
 * MostraPeriodo, runs the dialog through Resultado and then reads the fields of that pair. The
 * pair has to be chosen before the dialog opens, because showEvent uses the stored choice to place
 * the focus.
 */
#include "fiscal/forms/InfDadosRelGerenc.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/config/forms/NumEdit.h"
#include "fiscal/RegrasLeituras.h"
#include "fiscal/forms/CamposFiscaisForms.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

TNumEdit* NovoContador(QWidget* pai, const char* nome)
{
    auto* campo = new TNumEdit(pai);
    // The object name is Latin-1 text from the caller, the same as the field's member name.
    campo->setObjectName(QString::fromLatin1(nome));
    campo->SetDecimals(0);
    campo->SetShowSeparator(true);
    // A negative value must reach the exit check, which names it.
    campo->SetMinValue(-1e12);
    return campo;
}

} // namespace

TFInfDadosRelGerenc::TFInfDadosRelGerenc(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FInfDadosRelGerenc"));
    setWindowTitle(QStringLiteral("Relatório Gerencial"));
    auto* layout = new QVBoxLayout(this);
    LbInforme = new QLabel(this);
    LbInforme->setObjectName(QStringLiteral("LbInforme"));
    layout->addWidget(LbInforme);
    auto* campos = new QGridLayout;
    DataIni = NovoCampoData(this, "DataIni");
    DataFim = NovoCampoData(this, "DataFim");
    CooIni = NovoContador(this, "CooIni");
    CooFim = NovoContador(this, "CooFim");
    campos->addWidget(DataIni, 0, 0);
    campos->addWidget(DataFim, 0, 1);
    campos->addWidget(CooIni, 1, 0);
    campos->addWidget(CooFim, 1, 1);
    layout->addLayout(campos);
    layout->addLayout(NovosBotoesOkCancelar(
        *this, BtOk, BtCancelar, [this] { Ok(); }, [this] { Cancela(); }));
    DefinePeriodo(*this, DataIni, DataFim, QStringLiteral("Data inicial"), QStringLiteral("Data final"));
    DefineVerificacao(CooIni, [this] { return CooNaoNegativo(CooIni, true); });
    DefineVerificacao(CooFim, [this] { return CooNaoNegativo(CooFim, false); });
    // Has to come after the four fields exist, since it touches each of them.
    MostraPeriodo(true);
}

void TFInfDadosRelGerenc::MostraPeriodo(bool periodo)
{
    // Kept for showEvent, which runs later and has to know which pair is on screen.
    periodo_ = periodo;
    DataIni->setVisible(periodo);
    DataFim->setVisible(periodo);
    // The hidden pair is disabled too, so that only the pair on screen takes part in the checks.
    DataIni->setEnabled(periodo);
    DataFim->setEnabled(periodo);
    CooIni->setVisible(!periodo);
    CooFim->setVisible(!periodo);
    CooIni->setEnabled(!periodo);
    CooFim->setEnabled(!periodo);
}

void TFInfDadosRelGerenc::showEvent(QShowEvent* evento)
{
    // The base class handles the event first, then the focus goes to the first field of the
    // visible pair. The cast gives both branches the common type QWidget*, as the two field
    // classes differ.
    PosDialog::showEvent(evento);
    (periodo_ ? static_cast<QWidget*>(DataIni) : CooIni)->setFocus();
}

bool TFInfDadosRelGerenc::CooNaoNegativo(TNumEdit* campo, bool inicial)
{
    // An empty text means the counter is accepted; otherwise the text is shown, the cursor returns
    // to the field and false refuses the value.
    const QString mensagem = fiscal::MensagemContadorNegativo(campo->Value(), inicial);
    if (mensagem.isEmpty())
        return true;
    MostraMensagem(mensagem, mtInformacao);
    campo->setFocus();
    return false;
}

void TFInfDadosRelGerenc::Cancela()
{
    // The fields are emptied before the dialog closes, so no half-typed period or counter is left
    // in them after a cancel.
    DataIni->clear();
    DataFim->clear();
    CooIni->SetValue(0);
    CooFim->SetValue(0);
    reject();
}

int TFInfDadosRelGerenc::Resultado()
{
    return Executa() ? mrSim : mrNao;
}
