/*
 * Runs one Convênio 57/95 generation: GeraRegistros drops what the previous run left, loads the
 * branch row, then lets the printer check, the exit invoices and the coupons fill the same record
 * buffers. Lookups take their statement from Q and open it through Abre, which does the counting.
 * VerificaProdutoCadastrado decides under which code a sold product is recorded, and Busca
 * supplies the register data that record 75 needs for a code.
 */
#include "data/sql/convenio/UDMGeraConvenio57_95.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Consulta.h"

namespace sql {

using namespace convenio;

TDMGeraConvenio57_95::TDMGeraConvenio57_95(Conexao& con, const QString& codEmpresa)
    : con_(con), empresa_cod_(codEmpresa), registros_(*this)
{
}

// Defined here because the header only forward-declares Consulta, and destroying the unique_ptr
// map needs the complete type.
TDMGeraConvenio57_95::~TDMGeraConvenio57_95() = default;

Consulta& TDMGeraConvenio57_95::Q(const QString& texto)
{
    // The key is the whole SQL text, so values must be bound and not written into it, or each
    // value would add a statement. Two calls with the same text share one cursor: finish reading
    // the first answer before asking again. If preparing throws, the entry stays null and the next
    // call tries again.
    std::unique_ptr<Consulta>& q = consultas_[texto];
    if (!q)
        q = std::make_unique<Consulta>(con_, texto);
    return *q;
}

void TDMGeraConvenio57_95::Abre(Consulta& q)
{
    // Counted before the open, so a statement that fails is counted too.
    ++comandos_;
    q.Abre();
}

// The text starts with " and ", so it must follow an existing condition. PCodEmpresa is in the
// statement only while comEmpresa_ is on.
QString TDMGeraConvenio57_95::FiltroEmpresa(const QString& alias) const
{
    return comEmpresa_ ? QStringLiteral(" and %1.CodEmpresa = :PCodEmpresa").arg(alias) : QString();
}

namespace {

// The column's text; empty when the company's table lacks the column.
QString TextoSeHouver(const Consulta& q, const char* coluna)
{
    return q.temCampo(QLatin1StringView(coluna)) ? q.CampoPorNome(QLatin1StringView(coluna)).Texto() : QString();
}

QString Digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

void TDMGeraConvenio57_95::AbreFilial()
{
    Consulta& q = Q(QStringLiteral("select * from Filiais where CodEmpresa = :PCodEmpresa"));
    q.DefineTexto(QStringLiteral("PCodEmpresa"), empresa_cod_);
    Abre(q);
    // Cleared before the Eof test, so that a company without a row leaves blank data and not the
    // values of an earlier call.
    empresa_ = {};
    serieSintegra_ = serieSintegraD_ = usarIpi_ = QString();
    if (q.Eof())
        return;
    // The records want the CNPJ's 14 digits; the register keeps it punctuated.
    empresa_.cnpj = Digitos(TextoSeHouver(q, "CGC")).rightJustified(14, QLatin1Char('0'));
    // The true argument also cuts longer text, so this field and the next three have exactly their
    // record width; a missing column gives all blanks.
    empresa_.inscricao = TextoSeHouver(q, "INSCEST").leftJustified(14, QLatin1Char(' '), true);
    empresa_.razaoSocial = TextoSeHouver(q, "RAZAOSOCIAL").leftJustified(35, QLatin1Char(' '), true);
    empresa_.cidade = TextoSeHouver(q, "CIDADE").leftJustified(30, QLatin1Char(' '), true);
    empresa_.estado = TextoSeHouver(q, "ESTADO").leftJustified(2, QLatin1Char(' '), true);
    empresa_.endereco = TextoSeHouver(q, "ENDERECO");
    empresa_.numero = TextoSeHouver(q, "NUMERO");
    empresa_.complemento = TextoSeHouver(q, "COMPLEMENTO");
    empresa_.bairro = TextoSeHouver(q, "BAIRRO");
    empresa_.cep = TextoSeHouver(q, "CEP");
    empresa_.telefone = TextoSeHouver(q, "TELEFONE");
    serieSintegra_ = TextoSeHouver(q, "SERIESINTEGRA").trimmed();
    serieSintegraD_ = TextoSeHouver(q, "SERIESINTEGRAD").trimmed();
    usarIpi_ = TextoSeHouver(q, "USARIPI");
}

// Gives 0 for a blank state and for one without a row, so the caller cannot tell these from a
// state whose rate is 0.
double TDMGeraConvenio57_95::AliquotaEstado(const QString& estado)
{
    if (estado.trimmed().isEmpty())
        return 0;
    Consulta& q = Q(QStringLiteral("select Aliqicm from Estados where Estado = :PEstado"));
    q.DefineTexto(QStringLiteral("PEstado"), estado.trimmed());
    Abre(q);
    return q.Eof() ? 0 : q.CampoPorNome(QStringLiteral("ALIQICM")).Double();
}

bool TDMGeraConvenio57_95::UsaIcmsFreteEstado()
{
    Consulta& q = Q(QStringLiteral("select ICMSFreteEstado from ParaTlm"));
    Abre(q);
    return !q.Eof() && q.CampoPorNome(QStringLiteral("ICMSFRETEESTADO")).Texto() == u"S";
}

std::optional<Produto75> TDMGeraConvenio57_95::Busca(const QString& codProd)
{
    // The left join keeps a product that has no ClasFisc row; only a missing product gives
    // nullopt.
    Consulta& q = Q(QStringLiteral(
        "select p.CodProd, p.Descricao, p.UnidadeSaida, p.CodTribut00, p.AliqIPI, p.AliqICMSReg00, p.BaseICMSReg00, "
        "p.PercBaseSubsTribSaida, p.Preco, c.CodigoNCM from Produto p "
        "left join ClasFisc c on c.CodClasFis = p.CodClasFis where p.CodProd = :PCodProd"));
    q.DefineTexto(QStringLiteral("PCodProd"), codProd);
    Abre(q);
    if (q.Eof())
        return std::nullopt;
    Produto75 p;
    p.descricao = q.CampoPorNome(QStringLiteral("DESCRICAO")).Texto();
    p.unidadeSaida = q.CampoPorNome(QStringLiteral("UNIDADESAIDA")).Texto();
    p.codTribut00 = q.CampoPorNome(QStringLiteral("CODTRIBUT00")).Texto();
    p.codigoNcm = q.CampoPorNome(QStringLiteral("CODIGONCM")).Texto();
    p.aliqIpi = q.CampoPorNome(QStringLiteral("ALIQIPI")).Double();
    p.aliqIcmsReg00 = q.CampoPorNome(QStringLiteral("ALIQICMSREG00")).Double();
    p.baseIcmsReg00 = q.CampoPorNome(QStringLiteral("BASEICMSREG00")).Double();
    p.percBaseSubsTribSaida = q.CampoPorNome(QStringLiteral("PERCBASESUBSTRIBSAIDA")).Double();
    p.preco = q.CampoPorNome(QStringLiteral("PRECO")).Double();
    return p;
}

QString TDMGeraConvenio57_95::VerificaProdutoCadastrado(const QString& codigo)
{
    // The substitute code is remembered as well, so an unknown product sold many times in a run is
    // warned about once.
    const auto achado = produtos_.constFind(codigo);
    if (achado != produtos_.constEnd())
        return *achado;
    Consulta& q = Q(QStringLiteral("select first 1 CodProd from Produto where CodProd = :PCodProd"));
    q.DefineTexto(QStringLiteral("PCodProd"), codigo);
    Abre(q);
    QString resultado = codigo;
    if (q.Eof()) {
        resultado = QStringLiteral("P00001");
        RegistraAviso(QStringLiteral("Produto ") + codigo
                      + QStringLiteral(" Não Encontrado !!!\rSera gerado como PRODUTO AVULSO"));
    }
    produtos_.insert(codigo, resultado);
    return resultado;
}

void TDMGeraConvenio57_95::GeraRegistros(const QDate& inicio, const QDate& fim, TProgressoConvenio& progresso)
{
    // The buffers and the caches must be emptied together: an importados_ entry kept from the last
    // run would mark Sintegra rows as copied although their records are gone. The prepared
    // statements in consultas_ stay for reuse.
    LimpaTabelas();
    produtos_.clear();
    series_.clear();
    com75_.clear();
    importados_.clear();
    temSintegra_.clear();
    sintegra60D_.clear();
    comandos_ = 0;
    AbreFilial();
    inicio_ = inicio;
    fim_ = fim;
    // Only the address is kept, and it is not reset at the end, so progresso_ must not be used
    // once this call has returned.
    progresso_ = &progresso;
    registros_.DefineInicio(inicio);
    Consulta& liv = Q(QStringLiteral("select EmiteMapaResumo from ParaLiv"));
    Abre(liv);
    emiteMapaResumo_ = liv.Eof() ? QString() : liv.CampoPorNome(QStringLiteral("EMITEMAPARESUMO")).Texto();
    VerificaMaquinasEncerra();
    GeraNotasSaida();
    GeraRegistrosECF();
    progresso.Painel(1, QString());
}

std::unique_ptr<TGeradorConvenio> CriaGeradorConvenio57_95(TDmPdvFisc& dm)
{
    TConexaoSql* con = dm.RetornaConexaoLocal();
    if (!con)
        return nullptr;
    // The generator holds the connection by reference, so the connection must outlive it.
    return std::make_unique<TDMGeraConvenio57_95>(*con, ControlePDV()->GetCodEmpresa());
}

} // namespace sql
