/*
 * Installs the objects of a sale in the process-wide context and gives tests typed access to them.
 * The constructor writes the ini file, empties the context and fills it again; the accessors then
 * read whatever the context holds, so they are for use only while the environment lives. Since the
 * context is shared by the whole process, two environments must not overlap: the second would
 * release the first one's objects.
 */
#include "SaleEnvironment.h"

#include "ChaveEad.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "platform/WinIniFile.h"

QString SaleEnvironment::DefaultIni()
{
    return QStringLiteral("[LOCALCONFIG]\nCODEMPRESA=01\nPDV=01\nNDECIMAISVALOR=2\nNDECIMAISQUANT=3\nTRUNCARRED=A\n"
                          "[IMPRESSORA]\nMARCA=DEMONSTRAÇÃO\n"
                          "[DEMO]\nNUMEROCUPOM=41\n"
                          "[TOTALIZADORES]\nDINHEIRO=01-Dinheiro\nCHEQUE=02-Cheque\nCARTAO=03-Cartao\n"
                          "[DADOSAPLICATIVO]\nMD5=0123456789abcdef0123456789abcdef\n");
}

SaleEnvironment::SaleEnvironment(const QString& ini, std::unique_ptr<TZuvImp> impressora)
    : relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))
{
    // Written before anything is installed, so that objects reading their settings from it find
    // the test's values.
    pasta.WriteIni(QStringLiteral("VorpaneECF.Ini"), ini);
    TContexto& c = Contexto();
    c.Libera();
    c.InstalaFuncoes(CriaFuncoesVorpane());
    c.InstalaControlePDV(std::make_unique<TControlePDV>());
    c.InstalaParamsEcf(std::make_unique<TParamsEcf>());
    c.InstalaProcUnic(std::make_unique<TProcUnic>());
    c.InstalaColProdutos(std::make_unique<TColProdutos>());
    AbastecimentosSelecionados().LimpaSemLiberar();
    c.InstalaDmPdvFisc(std::make_unique<FakeDatabase>());
    c.InstalaImpressoraFiscal(impressora ? std::move(impressora) : std::make_unique<TZuvImp>());
}

SaleEnvironment::~SaleEnvironment()
{
    AbastecimentosSelecionados().LimpaSemLiberar();
    Contexto().Libera();
}

FakeDatabase& SaleEnvironment::banco() const
{
    // The cast is unchecked and relies on the constructor having installed a FakeDatabase; a test
    // that installs another kind of database must not call this.
    return static_cast<FakeDatabase&>(*DmPdvFisc());
}

TZuvImp& SaleEnvironment::impressora() const
{
    return *ImpressoraFiscal();
}

TParamsEcf& SaleEnvironment::params() const
{
    return *ParamsEcf();
}

TControlePDV& SaleEnvironment::controle() const
{
    return *ControlePDV();
}

TColProdutos& SaleEnvironment::fila() const
{
    return *ColProdutos();
}

TProduto& SaleEnvironment::Enfileira(const QString& codigo, double quantidade, double preco, double desconto)
{
    auto item = std::make_unique<TProduto>();
    item->SetCodProd(codigo);
    item->SetDescricao(QStringLiteral("PRODUTO ") + codigo);
    item->SetQuantidade(quantidade);
    item->SetPreco(preco);
    item->SetVlrDesc(desconto);
    item->SetTipoDesc(QStringLiteral("$"));
    item->SetUnidadeSaida(QStringLiteral("UN"));
    // Moving the unique_ptr hands over ownership without moving the product, so this reference
    // stays good as long as the queue keeps the item.
    TProduto& referencia = *item;
    ColProdutos()->AdicionaItem(std::move(item));
    return referencia;
}

void SaleEnvironment::GuardaIdentidadeImpressora()
{
    // The serial comes from the installed printer, so a printer given by the test has its own one
    // stored, in the form CodificaIni returns.
    QString serie;
    ImpressoraFiscal()->RetornaNumeroSerie(serie);
    plataforma::WinIniFile(pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"),
                     Funcoes()->CodificaIni(serie, int(serie.size())));
    Funcoes()->GravaGT();
    CriaChaveEad(pasta.Path(QStringLiteral("priv_key.pem")));
}
