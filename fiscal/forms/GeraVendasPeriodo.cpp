/*
 * Builds one of two fiscal files from a two-tab dialog, by month or by a range of days. The page
 * builders create the controls and store them in the dialog's public fields, which the constructor
 * then wires to the two run methods. Each run goes through ExecutaTrabalho, which turns an
 * exception into a message, and leaves its outcome in a result that is examined afterwards.
 * Progress is painted by processing events on the same thread, so both buttons are disabled during
 * either run.
 */
#include "fiscal/forms/GeraVendasPeriodo.h"

#include "closing/kit/forms/NovosControles.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/FuncoesForms.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/GeraVendasPeriodo.h"
#include "fiscal/forms/CamposFiscaisForms.h"
#include "fiscal/forms/GuardaTrabalho.h"
#include "fiscal/forms/MenuFiscal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtGui/QIntValidator>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace {

// Fills the dialog's fields for the monthly tab, proposing the current month and year. The parent
// is the tab widget, so Paginas must exist before the call.
QWidget* PaginaConvenio(TFVendasPeriodo& d, const QDate& hoje)
{
    auto* pagina = new QWidget(d.Paginas);
    auto* layout = new QVBoxLayout(pagina);
    auto* campos = new QFormLayout;
    d.EdtMes = NovoCampo(pagina, "EdtMes", 2);
    // An empty field is still possible while typing, and toInt then gives 0 as the month.
    d.EdtMes->setValidator(new QIntValidator(1, 12, d.EdtMes));
    d.EdtMes->setText(QString::number(hoje.month()));
    d.EdtAno = NovoCampo(pagina, "EdtAno", 4);
    d.EdtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), d.EdtAno));
    d.EdtAno->setText(QString::number(hoje.year()));
    campos->addRow(QStringLiteral("Mês:"), d.EdtMes);
    campos->addRow(QStringLiteral("Ano:"), d.EdtAno);
    layout->addLayout(campos);
    d.BtGerarConvenio = NovoBotao(pagina, "BtGerarConvenio", QStringLiteral("&Gerar"));
    layout->addWidget(d.BtGerarConvenio);
    // No range is set here; Medidor supplies the maximum with each report.
    d.Status = new QProgressBar(pagina);
    d.Status->setObjectName(QStringLiteral("Status"));
    d.Status->hide();
    layout->addWidget(d.Status);
    return pagina;
}

QWidget* PaginaAtoCotepe(TFVendasPeriodo& d, const QDate& hoje)
{
    auto* pagina = new QWidget(d.Paginas);
    auto* layout = new QVBoxLayout(pagina);
    auto* periodo = new QHBoxLayout;
    d.EdIni = NovoCampoData(pagina, "EdIni");
    d.EdFim = NovoCampoData(pagina, "EdFim");
    d.EdIni->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // The proposed period is a single day, today at both ends.
    d.EdFim->setText(d.EdIni->text());
    periodo->addWidget(new QLabel(QStringLiteral("Período:"), pagina));
    periodo->addWidget(d.EdIni);
    periodo->addWidget(new QLabel(QStringLiteral("a"), pagina));
    periodo->addWidget(d.EdFim);
    layout->addLayout(periodo);
    d.BtGerarAtoCotepe = NovoBotao(pagina, "BtGerarAtoCotepe", QStringLiteral("&Gerar"));
    layout->addWidget(d.BtGerarAtoCotepe);
    d.StatusAto = new QProgressBar(pagina);
    d.StatusAto->setObjectName(QStringLiteral("StatusAto"));
    // The range is fixed to the generator's number of steps, so the step number it reports serves
    // directly as the bar's value.
    d.StatusAto->setRange(0, fiscal::kPassosAtoCotepe);
    d.StatusAto->hide();
    layout->addWidget(d.StatusAto);
    return pagina;
}

// The gauge and the status bar move during a run on this thread: let them paint. The
// buttons are disabled meanwhile, so a click taken here starts nothing.
void Repinta()
{
    QCoreApplication::processEvents();
}

} // namespace

TFVendasPeriodo::TFVendasPeriodo(QWidget* parent) : PosDialog(parent)
{
    setObjectName(QStringLiteral("FVendasPeriodo"));
    setWindowTitle(QStringLiteral("Vendas do Período"));
    // Read once, so that both tabs propose the same day even if the dialog is opened around
    // midnight.
    const QDate hoje = Contexto().relogio().Hoje();
    auto* layout = new QVBoxLayout(this);
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("PageControl"));
    Paginas->addTab(PaginaConvenio(*this, hoje), QStringLiteral("&Convênio 57/95"));
    Paginas->addTab(PaginaAtoCotepe(*this, hoje), QStringLiteral("&Ato Cotepe 09/08"));
    layout->addWidget(Paginas);
    Barra = new QStatusBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setSizeGripEnabled(false);
    // The reference to the pointer makes the loop fill paineis_ itself. Both labels get stretch 1
    // and share the width equally.
    for (QLabel*& p : paineis_) {
        p = new QLabel(Barra);
        Barra->addWidget(p, 1);
    }
    layout->addWidget(Barra);
    // Has to follow the page builders, which create EdIni and EdFim; the same holds for the button
    // connections below.
    DefinePeriodo(*this, EdIni, EdFim, QStringLiteral("Data Inicial"), QStringLiteral("Data Final"));
    connect(BtGerarConvenio, &QPushButton::clicked, this, &TFVendasPeriodo::GerarConvenio);
    connect(BtGerarAtoCotepe, &QPushButton::clicked, this, &TFVendasPeriodo::GerarAtoCotepe);
    EdtMes->setFocus();
}

// The index is used directly, so callers must pass 0 or 1.
QString TFVendasPeriodo::TextoBarra(int painel) const
{
    return paineis_[painel]->text();
}

void TFVendasPeriodo::Painel(int painel, const QString& texto)
{
    // Other panel numbers write no text, but the window is still repainted.
    if (painel == 0 || painel == 1)
        paineis_[painel]->setText(texto);
    Repinta();
}

void TFVendasPeriodo::Medidor(int posicao, int maximo, bool visivel)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: with an old
    // maximum of 10, position 50 of 100 would be dropped.
    Status->setMaximum(maximo);
    Status->setValue(posicao);
    Status->setVisible(visivel);
    Repinta();
}

void TFVendasPeriodo::GerarConvenio()
{
    // Filled inside the lambda through the reference capture; it is read only when the run ended
    // without an exception.
    fiscal::ResultadoVendasPeriodo r;
    const bool ok = ExecutaTrabalho({BtGerarConvenio, BtGerarAtoCotepe}, Status, [&] {
        MensagemStatus(64);
        Repinta();
        // The dialog passes itself as the progress receiver, so the generator's reports arrive in
        // Painel and Medidor during this call.
        r = fiscal::GeraConvenioMes(EdtMes->text().toInt(), EdtAno->text().toInt(), *this,
                                    fiscal::CriaGeradorConvenio(*DmPdvFisc()), Funcoes()->PastaArquivosFiscais(),
                                    ParamsEcf()->DadosAplicativo.LAUDO, Contexto().relogio().Agora());
    });
    // An exception has already been shown by ExecutaTrabalho, so nothing more is said here.
    if (!ok)
        return;
    // Warnings come before the outcome and are shown whether or not a file was made.
    if (!r.avisos.isEmpty())
        MostraMensagem(fiscal::ResumoAvisos(r.avisos), mtAlerta);
    if (!r.gerado) {
        Painel(0, QStringLiteral("Erro ao gerar o arquivo..."));
        MostraMensagem(r.motivo, mtErro);
        return;
    }
    MostraMensagem(QStringLiteral("Arquivo salvo em ") + r.arquivo, mtInformacao);
    accept();
}

void TFVendasPeriodo::GerarAtoCotepe()
{
    fiscal::ResultadoVendasPeriodo r;
    const bool ok = ExecutaTrabalho({BtGerarConvenio, BtGerarAtoCotepe}, StatusAto, [&] {
        MensagemStatus(64);
        StatusAto->show();
        Repinta();
        // The last two members start empty and are handed to the printer calls below for the
        // serial number and the ECF number.
        fiscal::PeriodoAtoCotepe p{
            LeDataBr(EdIni->text()), LeDataBr(EdFim->text()), ParamsEcf()->Impressora.MODELO, {}, {}};
        ImpressoraFiscal()->RetornaNumeroSerie(p.numSerie);
        ImpressoraFiscal()->RetornaNumeroECF(p.numEcf);
        // Tested before Empresa() is dereferenced for the generator. The exception leaves the
        // lambda and becomes the error message of ExecutaTrabalho.
        if (!Empresa())
            throw std::runtime_error("Os dados da empresa não foram carregados.");
        fiscal::TAtoCotepe0908 gerador(*DmPdvFisc(), *Empresa(), [this](int passo) {
            StatusAto->setValue(passo);
            Repinta();
        });
        r = fiscal::GeraAtoCotepeArquivo(gerador, p, Funcoes()->PastaArquivosFiscais(),
                                         ParamsEcf()->DadosAplicativo.LAUDO, Contexto().relogio().Agora());
    });
    // Placed outside the lambda so that the bar is hidden after an exception too; the guard has
    // already set it to 0.
    StatusAto->hide();
    if (!ok)
        return;
    // A refusal without an exception comes back in the result with its reason, and the dialog
    // stays open for another attempt.
    if (!r.gerado) {
        MostraMensagem(QStringLiteral("Problemas na geração do arquivo!\r") + r.motivo, mtInformacao);
        return;
    }
    MostraMensagem(QStringLiteral("Arquivo salvo em ") + r.arquivo, mtInformacao);
    accept();
}

// Hands the menu a function that creates the dialog, so nothing is built until it is called. The
// dialog lives on the stack and is destroyed when Executa returns.
void RegistraVendasPeriodo()
{
    DefineVendasPeriodo([](QWidget* dono) {
        TFVendasPeriodo dialogo(dono);
        dialogo.Executa();
    });
}
