/*
 * Asks for a media code and stores it in the current closing record. The static entry point
 * decides whether to ask at all, runs the dialog on the stack and copies the code out only after
 * acceptance. The check tied to the code field replaces what was typed with the code the database
 * gives back.
 */
#include "closing/encerramento/forms/Midia.h"

#include "closing/kit/forms/CodeLookupWidget.h"
#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// An order whose code is empty or only blanks counts as not imported, so the question is still
// asked.
bool PedidoImportado(const TEncerramento& encerramento)
{
    const TPedido* pedido = encerramento.GetPedido();
    return pedido && !pedido->GetCodigo().trimmed().isEmpty();
}

} // namespace

TFMidia::TFMidia(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FMidia"));
    setWindowTitle(QStringLiteral("Responda"));
    CodigoMidia = NovoCampo(this, "CodigoMidia", 4);
    MostraMidia = new QComboBox(this);
    MostraMidia->setObjectName(QStringLiteral("MostraMidia"));
    btOk = NovoBotao(this, "btOk", QStringLiteral("F4 - &Ok"));
    btCancelar = NovoBotao(this, "btCancelar", QStringLiteral("C&ancelar"));
    auto* campos = new QHBoxLayout;
    campos->addWidget(CodigoMidia);
    campos->addWidget(MostraMidia, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btOk);
    botoes->addWidget(btCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Como conheceu a empresa ?"), this));
    layout->addLayout(campos);
    layout->addLayout(botoes);
    connect(btOk, &QPushButton::clicked, this, &TFMidia::Ok);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    midias_ = new CodeLookupWidget(CodigoMidia, MostraMidia);
    midias_->Configura(DmPdvFisc()->ConfiguraLookupMidias());
    DefineVerificacao(CodigoMidia, [this] { return ValidaMidia(); });
    CodigoMidia->setFocus();
}

bool TFMidia::ValidaMidia()
{
    const QString codigo = CodigoMidia->text().trimmed();
    if (codigo.isEmpty()) {
        // An empty code is held back only when the last key was Enter and the lookup's Enter()
        // returns true; after other keys the lookup is not called and the empty code passes.
        const bool enter = UltimaTecla() == Qt::Key_Return || UltimaTecla() == Qt::Key_Enter;
        return !(enter && midias_->Enter());
    }
    QString registrado;
    DmPdvFisc()->VerificaMidia(codigo, registrado);
    // When registrado stays empty this also clears the field, so the refused code is gone and the
    // next check takes the empty-code path.
    CodigoMidia->setText(registrado);
    return !registrado.isEmpty();
}

bool TFMidia::PerguntaMidia(QWidget* dono)
{
    // The closing record is dereferenced unchecked, so it must exist before this call.
    TEncerramento& encerramento = *ImpressoraFiscal()->Encerramento();
    if (!ParamsEcf()->ParaTlm.PedirMidiaPDV || PedidoImportado(encerramento))
        return true;
    TFMidia dialogo(dono);
    if (!dialogo.Executa())
        return false;
    encerramento.SetCodMidia(dialogo.CodigoMidia->text());
    return true;
}
