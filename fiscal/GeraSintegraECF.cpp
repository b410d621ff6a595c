/*
 * Prepares and runs the Sintegra export made by the fiscal printer. ValidaGeracao must succeed
 * before GeraSintegra, which uses the installed printer and data module without testing them.
 * Objects missing from the process are created and installed in the shared context, where they
 * stay for later runs; those already there are kept. The export itself has three steps, each
 * needed by the next: the printer writes the file, its presence is checked, and the data module
 * stores the records.
 */
#include "fiscal/GeraSintegraECF.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <exception>

namespace fiscal {

int MontaAno(int ano)
{
    if (ano == 0)
        return 0;
    // The two tests cannot both apply, since adding 2000 takes the year out of the second range.
    // So 24 becomes 2024, 85 becomes 1985, and 2024 passes unchanged.
    if (ano < 70)
        ano += 2000;
    if (ano >= 70 && ano <= 99)
        ano += 1900;
    return ano;
}

bool ValidaMes(int mes)
{
    if (mes == 0)
        MostraMensagem(QStringLiteral("O Campo Mês Deve Ser Preenchido Corretamente !"), mtAlerta);
    return mes > 0;
}

bool ValidaAno(int ano)
{
    if (ano == 0)
        MostraMensagem(QStringLiteral("O Campo Ano Deve Ser Preenchido Corretamente !"), mtAlerta);
    return ano > 0;
}

namespace {

QString ArquivoDoSistema(const QString& nome)
{
    // The Windows path goes through the platform's mapping, and the folder is created because the
    // mapped place may not have it yet.
    const QString caminho = plataforma::MapeiaCaminho(QStringLiteral("C:\\WINDOWS\\system32\\") + nome);
    QDir().mkpath(QFileInfo(caminho).path());
    return caminho;
}

} // namespace

void ConfiguraBibliotecaEcf(const QString& marca, const QString& modelo, const QString& porta)
{
    static const QStringList comMfd{QStringLiteral("MP25-FI"),     QStringLiteral("MP2000-THFI"),
                                    QStringLiteral("MP2100-THFI"), QStringLiteral("MP3000-THFI"),
                                    QStringLiteral("MP4000-THFI"), QStringLiteral("MP6000-THFI"),
                                    QStringLiteral("MP7000-THFI")};
    if (marca == u"BEMATECH" || marca == u"YANCO") {
        plataforma::WinIniFile bema(ArquivoDoSistema(QStringLiteral("BemaFi32.Ini")));
        bema.WriteString(QStringLiteral("Sistema"), QStringLiteral("Porta"), porta);
        bema.WriteString(QStringLiteral("Sistema"), QStringLiteral("ModeloImp"), marca);
        // The flag depends on an exact match with the list above; a model spelled in another way
        // gets 0.
        bema.WriteInteger(QStringLiteral("MFD"), QStringLiteral("Impressora"), comMfd.contains(modelo) ? 1 : 0);
    } else if (marca == u"DIGIARTE") {
        plataforma::WinIniFile cif(ArquivoDoSistema(QStringLiteral("CIF.Ini")));
        // Takes the fourth character of the port name, so "COM2" gives "2".
        cif.WriteString(QStringLiteral("PORT"), QStringLiteral("COM"), porta.mid(3, 1));
    }
}

std::unique_ptr<TZuvImp> RetornaImpressora()
{
    const TParamImpressora& config = ParamsEcf()->Impressora;
    // Leaves before any settings file is touched.
    if (config.MARCA == QStringLiteral("DEMONSTRAÇÃO"))
        return nullptr;
    // Has to come before CarregaDll, so that the library finds its settings already written when
    // it is loaded.
    ConfiguraBibliotecaEcf(config.MARCA, config.MODELO, config.PORTA);
    // The same table the start-up takes, so the dialog and the till agree on every model.
    std::unique_ptr<TZuvImp> impressora = ControlePDV()->CriaImpressora();
    if (!impressora)
        return nullptr;
    // On a load failure the driver is destroyed on return, so the caller receives either a loaded
    // driver or null.
    try {
        impressora->CarregaDll();
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("Não foi possível carregar a DLL.\rMotivo: ") + QString::fromUtf8(e.what()),
                       mtInformacao);
        return nullptr;
    }
    return impressora;
}

bool ValidaGeracao()
{
    // The order of these blocks matters. The controller comes first because it makes both the
    // printer driver and the data module, and the data module comes before the company because it
    // looks the company up.
    if (!ControlePDV())
        Contexto().InstalaControlePDV(std::make_unique<TControlePDV>());
    if (!ImpressoraFiscal()) {
        std::unique_ptr<TZuvImp> impressora = RetornaImpressora();
        if (!impressora) {
            MostraMensagem(
                QStringLiteral("A Impressora não está configurada.\rO Arquivo Sintegra não poderá ser gerado."),
                mtInformacao);
            return false;
        }
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
    }
    if (!DmPdvFisc())
        Contexto().InstalaDmPdvFisc(ControlePDV()->CriaDataModule());
    if (!Empresa())
        Contexto().InstalaEmpresa(DmPdvFisc()->BuscaEmpresa());
    // The company is tested again because the search above may have found none. The postal code is
    // reduced to its digits first, so one holding only punctuation or blanks counts as missing.
    if (!Empresa() || Funcoes()->SomenteNumeros(Empresa()->GetCep()).isEmpty()) {
        MostraMensagem(QStringLiteral("CEP não cadastrado para a filial!"), mtAlerta);
        return false;
    }
    return true;
}

bool GeraSintegra(int mes, int ano)
{
    MensagemStatus(46);
    if (!ImpressoraFiscal()->GeraSintegra(mes, QString::number(ano)))
        return false;
    // A driver that answers without writing the file would otherwise end in silence.
    if (!QFile::exists(plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT")))) {
        MostraMensagem(QStringLiteral("O ECF não gerou o arquivo SINTEGRA.TXT."), mtInformacao);
        return false;
    }
    // Reached only when the printer has answered and SINTEGRA.TXT exists, so no storing is
    // attempted without a file.
    if (!DmPdvFisc()->GravaRegistrosSintegra())
        return false;
    MostraMensagem(QStringLiteral("Sintegra exportado com sucesso."), mtInformacao);
    return true;
}

} // namespace fiscal
