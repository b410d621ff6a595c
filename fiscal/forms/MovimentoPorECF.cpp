/*
 * Asks for a machine number and a period, then builds and writes the matching files. The
 * constructor lays out the fields and attaches their checks. PodeConfirmar reads the three fields,
 * gets a collection for them from the data module and hands it to GravaArquivos. Nothing is kept
 * between runs except what is still typed in the fields.
 */
#include "fiscal/forms/MovimentoPorECF.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/ArquivosAnexoVI.h"
#include "fiscal/RegrasLeituras.h"
#include "fiscal/forms/CamposFiscaisForms.h"
#include "fiscal/forms/GuardaTrabalho.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TFMovimentoPorECF::TFMovimentoPorECF(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FMovimentoPorECF"));
    setWindowTitle(QStringLiteral("Movimento por ECF"));
    auto* layout = new QVBoxLayout(this);

    auto* ecf = new QGroupBox(QStringLiteral("ECF"), this);
    auto* linhaEcf = new QHBoxLayout(ecf);
    EdtECF = NovoCampo(ecf, "EdtECF", 4);
    // The pattern also accepts an empty field, so the ECF may be left blank.
    EdtECF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), EdtECF));
    linhaEcf->addWidget(EdtECF);
    layout->addWidget(ecf);

    auto* periodo = new QGroupBox(QStringLiteral("Informe o Período"), this);
    auto* linhaPeriodo = new QHBoxLayout(periodo);
    DataIni = NovoCampoData(periodo, "DataIni");
    DataFim = NovoCampoData(periodo, "DataFim");
    linhaPeriodo->addWidget(DataIni);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("à"), periodo));
    linhaPeriodo->addWidget(DataFim);
    layout->addWidget(periodo);

    layout->addLayout(NovosBotoesOkCancelar(
        *this, BtOk, BtCancelar, [this] { Ok(); }, [this] { reject(); }));

    // This check only rewrites the text through CompletaEcf. It returns true whatever was typed,
    // so it never refuses the field.
    DefineVerificacao(EdtECF, [this] {
        EdtECF->setText(fiscal::CompletaEcf(EdtECF->text()));
        return true;
    });
    DefinePeriodo(*this, DataIni, DataFim, QStringLiteral("Data Inicial"), QStringLiteral("Data Final"));
    EdtECF->setFocus();
}

bool TFMovimentoPorECF::PodeConfirmar()
{
    const int maquina = fiscal::MaquinaDoEcf(EdtECF->text());
    const QDate inicio = LeDataBr(DataIni->text());
    const QDate fim = LeDataBr(DataFim->text());
    // The work refers to maquina, inicio and fim by reference, so it has to run before this method
    // returns.
    ExecutaTrabalho({BtOk, BtCancelar}, nullptr, [&] {
        MensagemStatus(51);
        // Lets the status message be painted before the build keeps the event loop busy.
        QCoreApplication::processEvents();
        const std::unique_ptr<TColecaoAnexoVI> colecao = DmPdvFisc()->MontaAnexoVI(maquina, inicio, fim);
        // With no collection there is nothing to write, and the run ends without touching a file.
        if (colecao)
            fiscal::GravaArquivos(*colecao, fiscal::ArquivoExistente::Pergunta);
    });
    return false;
}
