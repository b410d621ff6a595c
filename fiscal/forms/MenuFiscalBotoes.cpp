// What each button of the fiscal menu does; each runs under the menu's guards.
#include "fiscal/forms/MenuFiscal.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/MenuFiscal.h"
#include "fiscal/forms/GeraArqEletronicoDAV.h"
#include "fiscal/forms/GeraArqEletronicoEstoque.h"
#include "fiscal/forms/GeraArquivoEletronico.h"
#include "fiscal/forms/InfDadosRelGerenc.h"
#include "fiscal/forms/InformaDataCAT52.h"
#include "fiscal/forms/MemoriaFitaDetalhe.h"
#include "fiscal/forms/MovimentoPorECF.h"
#include "fiscal/forms/RelGerenDAVEmitidos.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Shared by several readings and reports, so that the same question reads the same everywhere.
const QString kPorData = QStringLiteral("Por período de data");
const QString kPeriodo = QStringLiteral("Informe o Período do Relatório");

// Prepares the period-or-counters dialog; true when the operator confirmed it.
bool PedeDados(TFInfDadosRelGerenc& d, const QString& titulo, const QString& informe, bool periodo)
{
    // The texts and the pair are set before Resultado, which runs the dialog and returns only when
    // it closes. The dialog belongs to the caller, so its fields can still be read afterwards.
    d.setWindowTitle(titulo);
    d.LbInforme->setText(informe);
    d.MostraPeriodo(periodo);
    return d.Resultado() == mrSim;
}

// A counter of the dialog as the printer takes it: digits zero-filled to six.
QString Coo(const TNumEdit* campo)
{
    // Rounded to a whole number first, because QString::number on a double switches to exponent
    // notation for large values. A counter of 42 becomes "000042".
    return Funcoes()->PreencheZeros(QString::number(qRound64(campo->Value())), 6);
}

// Runs a dialog whose result the menu does not need; the dialog is gone when the call returns.
template <class Dialogo> void Mostra(QWidget* dono)
{
    Dialogo d(dono);
    d.Executa();
}

// The shared condition of both DAV buttons. It explains the refusal itself, so the callers just
// stop on false.
bool ImportaDav()
{
    if (ParamsEcf()->UsaImportacao())
        return true;
    MostraMensagem(QStringLiteral("O sistema não está configurado para importar DAV."), mtInformacao);
    return false;
}

} // namespace

void TFMenuFiscal::LeituraX()
{
    // Nothing is printed unless the answer is an explicit yes.
    if (MostraMensagem(QStringLiteral("Confirma a emissão da Leitura X?"), mtConfirmacao, mbSimNao) == mrSim)
        fiscal::LeituraXComRelatorios();
}

// One path for the complete and the simplified reading. Two questions, paper or file and dates or
// reductions, narrow it down to one of eight printer calls; giving up at any question ends it
// before the printer is touched.
void TFMenuFiscal::LeituraMemoriaFiscal(bool completa)
{
    // The answer is 1 for the first option, 2 for the second and 0 when none was chosen; the other
    // questions of this kind follow the same numbering.
    const int saida =
        DialogosFechamento::SelecionaOpcao.Abre(QStringLiteral("Impressão"), QStringLiteral("Gravação de arquivo"));
    if (saida == 0)
        return;
    const int faixa = DialogosFechamento::SelecionaOpcao.Abre(kPorData, QStringLiteral("Por intervalo de CRZ"));
    if (faixa == 0)
        return;
    const bool porData = faixa == 1;
    const bool arquivo = saida == 2;
    TFInfDadosRelGerenc d(this);
    // The complete reading has a title of its own only by date; by reduction both kinds share one.
    const QString titulo = !porData   ? QStringLiteral("Rel. Fiscal por Redução")
                           : completa ? QStringLiteral("Rel. LMFC por Data")
                                      : QStringLiteral("Rel. Fiscal por Data");
    if (!PedeDados(d, titulo, porData ? kPeriodo : QStringLiteral("Informe os Contadores do Relatório"), porData))
        return;
    TZuvImp& ecf = *ImpressoraFiscal();
    if (porData) {
        // The dialog is closed by now but still in scope, so its texts are converted to dates
        // here.
        const QDate ini = LeDataBr(d.DataIni->text());
        const QDate fim = LeDataBr(d.DataFim->text());
        if (!arquivo)
            completa ? ecf.LeituraCompletaData(ini, fim) : ecf.LeituraSimplificadaData(ini, fim);
        else
            fiscal::GravaLeitura(QStringLiteral("MF_Data.txt"), [&] {
                // The printer call is handed over as a function that returns the printer's result,
                // so GravaLeitura receives both the file name and the work that fills it.
                return completa ? ecf.LeituraCompletaDataArquivo(ini, fim)
                                : ecf.LeituraSimplificadaDataArquivo(ini, fim);
            });
        return;
    }
    // The counters are turned into the text form used for reductions before they are checked, so
    // the check and the printer see the same values.
    const QString ini = fiscal::ContadorReducao(d.CooIni->Value());
    const QString fim = fiscal::ContadorReducao(d.CooFim->Value());
    // The dialog only refuses negative values one by one; the pair is judged here, before any
    // printing or writing.
    if (!fiscal::VerificaReducoes(ini, fim))
        return;
    if (!arquivo)
        completa ? ecf.LeituraCompletaReducao(ini, fim) : ecf.LeituraSimplificadaReducao(ini, fim);
    else
        fiscal::GravaLeitura(QStringLiteral("MF_Reducao.txt"), [&] {
            return completa ? ecf.LeituraCompletaReducaoArquivo(ini, fim)
                            : ecf.LeituraSimplificadaReducaoArquivo(ini, fim);
        });
}

void TFMenuFiscal::EspelhoMFD()
{
    const int faixa = DialogosFechamento::SelecionaOpcao.Abre(kPorData, QStringLiteral("Por intervalo de COO"));
    if (faixa == 0)
        return;
    const bool porData = faixa == 1;
    // The answer doubles as the dialog's tag: 1 enables the dates and 2 the COO fields.
    TFMemoriaFitaDetalhe d(faixa, this);
    const QString titulo = porData ? QStringLiteral("Leitura Memória Fita Detalhe Por Data")
                                   : QStringLiteral("Leitura Memória Fita Detalhe Por COO");
    // Both pairs stay on screen, so both sets of labels get the same texts, whichever pair is
    // enabled.
    d.LbTitulo1->setText(titulo);
    d.LbTitulo2->setText(titulo);
    const QString informe = porData ? QStringLiteral("Informe o Período") : QStringLiteral("Informe os Contadores");
    d.LbInforme1->setText(informe);
    d.LbInforme2->setText(informe);
    if (!d.Executa())
        return;
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    const QString arquivo = pasta + (porData ? QStringLiteral("MFD_Data.txt") : QStringLiteral("MFD_COO.Txt"));
    MensagemStatus(35);
    TZuvImp& ecf = *ImpressoraFiscal();
    // The COO texts go to the printer straight from the fields, since the dialog's own check has
    // already written them back in their final form.
    const bool gerado = porData
                            ? ecf.GeraEspelhoMFDData(arquivo, LeDataBr(d.DataIni->text()), LeDataBr(d.DataFim->text()))
                            : ecf.GeraEspelhoMFDCOO(arquivo, d.CooIni->text(), d.CooFim->text());
    // A failure leaves before the signing step, so AssinaEAD is not called for a file the printer
    // could not produce.
    if (!gerado) {
        MostraMensagem(porData ? QStringLiteral("Não foi possível gravar os dados da Memória Fita Detalhe!")
                               : QStringLiteral("Não foi possível grava os dados da Memória Fita Detalhe!"),
                       mtInformacao);
        return;
    }
    // Signed only once the file has been generated, and before the operator is told that it is
    // ready.
    Funcoes()->AssinaEAD(arquivo);
    MostraMensagem(QStringLiteral("Arquivo \"%1\" gerado com sucesso na pasta ")
                           .arg(porData ? QStringLiteral("MFD_Data.Txt") : QStringLiteral("MFD_COO.Txt"))
                       + pasta,
                   mtInformacao);
}

void TFMenuFiscal::ArquivoMFD()
{
    const int faixa = DialogosFechamento::SelecionaOpcao.Abre(kPorData, QStringLiteral("Por intervalo de COO"));
    if (faixa == 0)
        return;
    const bool porData = faixa == 1;
    TFInfDadosRelGerenc d(this);
    if (!PedeDados(d, porData ? QStringLiteral("Arquivo MFD por Data") : QStringLiteral("Arquivo MFD por COO"),
                   porData ? kPeriodo : QStringLiteral("Informe os contadores"), porData))
        return;
    MensagemStatus(50);
    TZuvImp& ecf = *ImpressoraFiscal();
    // This dialog holds its counters as numbers, so they go through Coo to become six-digit text,
    // unlike the mirror above, whose fields are already text.
    const bool gerado = porData ? ecf.GeraArquivoMFDData(LeDataBr(d.DataIni->text()), LeDataBr(d.DataFim->text()))
                                : ecf.GeraArquivoMFDCOO(2, Coo(d.CooIni), Coo(d.CooFim));
    if (!gerado)
        MostraMensagem(QStringLiteral("Não foi possivel gerar o arquivo."), mtAlerta);
}

void TFMenuFiscal::DAVEmitidos()
{
    if (ImportaDav())
        Mostra<TFRelGerenDAVEmitidos>(this);
}

void TFMenuFiscal::ArqDAVEmitidos()
{
    if (ImportaDav())
        Mostra<TFGeraArqEletronicoDAV>(this);
}

void TFMenuFiscal::ArqMercadorias()
{
    Mostra<TFGeraArquivoEletronico>(this);
}

void TFMenuFiscal::ArqEstoque()
{
    Mostra<TFGeraArqEletronicoEstoque>(this);
}

void TFMenuFiscal::MovimentoPorECF()
{
    // Asked of the printer before the dialog opens, so the operator does not fill in data for a
    // function the model lacks.
    if (!ImpressoraFiscal()->MovimentoPorEcf) {
        MostraMensagem(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta);
        return;
    }
    Mostra<TFMovimentoPorECF>(this);
}

void TFMenuFiscal::MeiosPagamento()
{
    TFInfDadosRelGerenc d(this);
    if (!PedeDados(d, QStringLiteral("Rel. Meios de Pagamentos"), kPeriodo, true))
        return;
    // Loaded after the operator has confirmed and before the report is put together, so a cancel
    // costs no access to the printer.
    ImpressoraFiscal()->CarregaTotalizadores();
    MensagemStatus(48);
    // The report text belongs to this method and is freed on return. A null pointer means there is
    // nothing to print.
    const std::unique_ptr<QStringList> texto =
        DmPdvFisc()->MontaRelatorioMeiosPagamento(LeDataBr(d.DataIni->text()), LeDataBr(d.DataFim->text()));
    if (texto)
        ControlePDV()->ImprimeRelatorioGerencial(*texto);
}

void TFMenuFiscal::Identificacao()
{
    fiscal::ImprimeIdentificacao();
}

void TFMenuFiscal::IndiceTecnico()
{
    // The button stays in the menu and answers with this notice instead of producing a file.
    MostraMensagem(QStringLiteral("Não se aplica."), mtInformacao);
}

void TFMenuFiscal::AbastecimentosPendentes()
{
    // Only a printed report is announced; on false this method adds no message.
    if (ControlePDV()->ImprimeAbastecimentosPendentes())
        MostraMensagem(QStringLiteral("Relatório de abastecimentos pendentes emitido com sucesso."), mtInformacao);
}

void TFMenuFiscal::Encerrantes()
{
    if (MostraMensagem(QStringLiteral("Confirma emissão do controle de encerrantes?"), mtConfirmacao, mbSimNao)
        != mrSim)
        return;
    // The printing takes place while the message is being chosen, so the text shown reports its
    // actual outcome. The control is always for the current day.
    MostraMensagem(ControlePDV()->ImprimeControleEncerrantes(Relogio().Hoje())
                       ? QStringLiteral("Controle de encerrantes emitido com sucesso!")
                       : QStringLiteral("Erro ao imprimir o controle de encerrantes!"),
                   mtInformacao);
}

void TFMenuFiscal::NotaLegal()
{
    TFInformaDataCAT52 d(this);
    const QString data = d.Data();
    // An empty text stands for a cancelled dialog, so the printer is not called.
    if (data.isEmpty())
        return;
    MensagemStatus(62);
    // The date goes on as the text of the field, without the conversion to QDate that the period
    // reports use. Only a failure is reported here.
    if (!ImpressoraFiscal()->GeraArquivoCat52(data))
        MostraMensagem(QStringLiteral("Não foi possivel gerar o arquivo."), mtAlerta);
}
