/*
 * Turns the issued-DAV report dialog into one that writes a file. The constructor reworks the
 * controls the base class has already built and adds the municipal registration and a progress
 * bar. Confirma passes the typed period and registration to GeraArquivoDAV under the working
 * guard, and the writer reports back through a callback that moves the bar.
 */
#include "fiscal/forms/GeraArqEletronicoDAV.h"

#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/GeraArqEletronicoDAV.h"
#include "fiscal/forms/CamposFiscaisForms.h"
#include "fiscal/forms/GuardaTrabalho.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFGeraArqEletronicoDAV::TFGeraArqEletronicoDAV(QWidget* parent) : TFRelGerenDAVEmitidos(parent)
{
    setObjectName(QStringLiteral("FGeraArqEletronicoDAV"));
    setWindowTitle(QStringLiteral("Arquivo Eletrônico de DAV Emitidos"));
    Periodo->setTitle(QStringLiteral("Período"));
    setMinimumWidth(420); // wide enough for the whole caption
    EdtInscMunicipal = NovoCampoInscMunicipal(this);
    Barra = NovaBarra(this);
    Layout->insertWidget(0, new QLabel(QStringLiteral("Inscrição municipal"), this));
    Layout->insertWidget(1, EdtInscMunicipal);
    // The index counts the two rows just inserted: with 5 items in the layout, index 4 puts the
    // bar fifth and pushes the last item to sixth.
    Layout->insertWidget(Layout->count() - 1, Barra); // above the buttons
    BtOk->setText(QStringLiteral(" &Gerar"));
    BtOk->setObjectName(QStringLiteral("BtGerar"));
    BtCancelar->setText(QStringLiteral("&Sair"));
    BtCancelar->setObjectName(QStringLiteral("BtSair"));
    DefineAtalho(QLatin1Char('G'), [this] { Ok(); });
    DefineAtalho(QLatin1Char('S'), [this] { reject(); });
    filial_ = DmPdvFisc() ? DmPdvFisc()->BuscaFilial() : nullptr;
    if (filial_)
        EdtInscMunicipal->setText(filial_->GetInscMunicipal().left(14));
    // A virtual call made while the base constructor runs cannot reach this class's CampoInicial,
    // so the first focus is set here.
    EdtInscMunicipal->setFocus();
}

TFGeraArqEletronicoDAV::~TFGeraArqEletronicoDAV() = default;

QWidget* TFGeraArqEletronicoDAV::CampoInicial() const
{
    return EdtInscMunicipal;
}

void TFGeraArqEletronicoDAV::Confirma()
{
    // Copied before the run, because the bar's repaints happen while the file is being written.
    const QString ini = DataIni->text();
    const QString fim = DataFim->text();
    const QString inscricao = EdtInscMunicipal->text();
    ExecutaTrabalho({BtOk, BtCancelar}, Barra, [&] {
        fiscal::GeraArquivoDAV(ini, fim, inscricao,
                               [this](int feitas, int total) { AvancaBarra(Barra, feitas, total); });
    });
    LimpaDatas();
}
