// The DAV texts of a coupon that took a DAV file: one row per related DAV of the file,
// else one for the file's own DAV, kept once per company and code.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/Finalizacao.h"

namespace {

// Looks for the company and code first, then chooses between insert and update, so saving the same
// DAV again replaces its date, title, total and COO instead of adding a row.
void GravaDavTxt(TDmFireBird& dm, const TOrcamento& orc, const QString& codigo, const QString& titulo, double total)
{
    const QString empresa = sql::ChavesDoPdv().empresa;
    auto existe = dm.CriaQuery(QStringLiteral("Select CodDAV From DavTXT Where CodEmpresa = :PCodEmpresa And CodDAV = "
                                              ":PCodDav"));
    existe->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    existe->DefineTexto(QStringLiteral("PCodDav"), codigo);
    const QString erro = QStringLiteral("Ocorreu um erro durante a gravação dos dados do arquivo txt importado:");
    sql::ComContexto(erro, [&] { existe->Abre(); });
    auto q = dm.CriaQuery(
        existe->Eof() ? QStringLiteral("insert into davtxt (codempresa, coddav, datadav, titulodav, totaldav, "
                                       "COO) values (:PCodEmpresa, :PCodDav, :PDataDav, :PTituloDav, "
                                       ":PTotalDav, :PCOO)")
                      : QStringLiteral("Update DavTXT set DataDav = :PDataDav, TituloDAV = :PTituloDav, TotalDAV "
                                       "= :PTotalDav, COO = :PCOO where CodEmpresa = :PCodEmpresa and CodDav = "
                                       ":PCodDav"));
    // Both statements name the same six parameters, so one block of bindings serves either; a
    // parameter added to one must be added to the other.
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PCodDav"), codigo);
    q->DefineData(QStringLiteral("PDataDav"), sql::DataDeTexto(orc.GetData()));
    // A title longer than 40 characters is cut before it is bound.
    q->DefineTexto(QStringLiteral("PTituloDav"), titulo.left(40));
    q->DefineDouble(QStringLiteral("PTotalDav"), total);
    q->DefineInteiro(QStringLiteral("PCOO"), ImpressoraFiscal()->RetornaNumeroCOO());
    sql::ComContexto(erro, [&] { return q->Executa(); });
}

} // namespace

void TDmFireBird::GravaDavTexto()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TOrcamento* orc = enc ? enc->GetOrcamento() : nullptr;
    if (!orc || !orc->GetArquivoDav())
        return;
    const TRelacaoDAVsImportados* relacionados = enc->GetDAVsImportados();
    if (relacionados && relacionados->Count() > 0) {
        for (int i = 0; i < relacionados->Count(); ++i) {
            const TDAVImportado& dav = *relacionados->GetItem(i);
            // Drops the first two characters of the number and keeps up to eight: "0100001234" is
            // stored as "00001234". The date comes from the shared quote, so these rows differ by
            // code and total.
            GravaDavTxt(*this, *orc, dav.GetNumeroDav().mid(2, 8), QStringLiteral("Formula Manipulada"),
                        dav.GetValor());
        }
        // The related DAVs stand in for the file's own one, so the code below must not run as
        // well.
        return;
    }
    // A type made of blanks alone counts as missing and takes the default title. The total on this
    // path comes from the coupon's products, not from the quote.
    const QString titulo = orc->GetTipo().trimmed().isEmpty() ? QStringLiteral("ORCAMENTO") : orc->GetTipo();
    GravaDavTxt(*this, *orc, enc->GetCodDav(), titulo, ColProdutos()->TotalLiquido());
}
