/*
 * Loads the parameter tables into one settings object, a statement per table.
 * CarregaParametrosBanco lists the tables and gives each a reader function; Leitor runs the
 * statement, binds the company, hands over the row and turns a database error into a message. Data
 * flows one way, from the row into TParamsEcf, but the order counts: the company code must be in
 * LocalConfig beforehand, and ParamEcf decides whether ParaPosto is read at all.
 */
#include "data/sql/kit/LeitorParametros.h"

#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "data/sql/kit/LeitoresParametros.h"

#include <functional>

namespace {

// Chooses the message, and whether the program is asked to end after it.
enum class Falha { Obrigatoria, Opcional };

// Holds references only, so it must not outlive the connection or the settings; it lives for one
// load.
class Leitor {
public:
    Leitor(TConexaoSql& con, TParamsEcf& p) : con_(con), p_(p) {}

    // One statement, its first row handed to the reader; a failure shows the table's message.
    void Le(const QString& tabela, const QString& sql, Falha falha,
            const std::function<void(const LinhaParametros&)>& le)
    {
        // Only ErroBanco is handled, so a reader that rejects a value has to throw that type for
        // the failure to be reported against its table.
        try {
            Abre(sql, le);
        } catch (const sql::ErroBanco& e) {
            Avisa(tabela, falha, e.mensagem());
        }
    }

    // The branch's price table, read inside the ParamEcf step: a failure is ParamEcf's.
    void LeFilial()
    {
        Abre(QStringLiteral("select Cgc, RazaoSocial, InscEst, InscMunicipal, Tabela from Filiais "
                            "where CodEmpresa = :PCodEmpresa"),
             [this](const LinhaParametros& l) { p_.Filiais.Tabela = l.Texto("Tabela"); });
    }

private:
    void Abre(const QString& sql, const std::function<void(const LinhaParametros&)>& le)
    {
        sql::Consulta q(con_, sql);
        // Tables with one row for the whole shop have no company parameter, and binding is skipped
        // for them. The name is compared in upper case, as the statement lists it.
        if (q.NomesParametros().contains(QStringLiteral("PCODEMPRESA")))
            q.DefineTexto(QStringLiteral("PCodEmpresa"), p_.LocalConfig.CODEMPRESA);
        q.Abre();
        // The reader is called even when no row came back, so that it can apply its own defaults.
        // The statement is local: le must take what it needs before returning.
        le(LinhaParametros(q));
    }

    static void Avisa(const QString& tabela, Falha falha, const QString& motivo)
    {
        // An optional table ends here, and its unread settings keep their former values.
        if (falha == Falha::Opcional) {
            MostraMensagem(QStringLiteral("Ocorreu um erro ao tentar ler a Tabela %1.\n%2").arg(tabela, motivo),
                           mtAlerta, mbOk);
            return;
        }
        MostraMensagem(QStringLiteral("Ocorreu um Erro ao tentar ler a tabela %1.\n"
                                      "Execute o programa de configuração para corrigir este problema:\n%2")
                           .arg(tabela, motivo),
                       mtAlerta, mbOk);
        TerminaAplicacao();
    }

    TConexaoSql& con_;
    TParamsEcf& p_;
};

} // namespace

QString OrdemPesquisa(const QString& chave1, const QString& chave2, const QString& chave3)
{
    QString ordem;
    for (const QString& chave : {chave1, chave2, chave3}) {
        // An unrecognised choice adds no letter. "Referência", "Código Produto" and a blank give
        // "RC", too short, so "CRF" is returned. Repeats are not filtered: the same choice three
        // times gives "CCC".
        if (chave == QStringLiteral("Código Produto"))
            ordem += QLatin1Char('C');
        else if (chave == QStringLiteral("Referência"))
            ordem += QLatin1Char('R');
        else if (chave == QStringLiteral("Referência Fabricante"))
            ordem += QLatin1Char('F');
    }
    return ordem.size() < 3 ? QStringLiteral("CRF") : ordem;
}

void CarregaParametrosBanco(TConexaoSql& con, TParamsEcf& p)
{
    Leitor leitor(con, p);
    const auto obrigatoria = Falha::Obrigatoria;
    const auto opcional = Falha::Opcional;
    // The branch reader is passed down as a callback and runs inside this Le call, so its errors
    // reach the same catch.
    leitor.Le(QStringLiteral("ParamEcf"), QStringLiteral("select * from ParamEcf where CodEmpresa = :PCodEmpresa"),
              obrigatoria, [&](const LinhaParametros& l) { LeParamEcf(l, p.ParamEcf, [&] { leitor.LeFilial(); }); });
    leitor.Le(QStringLiteral("ParaWEB"), QStringLiteral("select * from ParaWEB"), obrigatoria,
              [&](const LinhaParametros& l) { LeParaWeb(l, p); });
    leitor.Le(QStringLiteral("ParaWEB2"), QStringLiteral("select * from ParaWEB2"), obrigatoria,
              [&](const LinhaParametros& l) { p.ParaWEB2.ExibeClaroTeste = l.Flag("ExibeClaroTeste"); });
    leitor.Le(QStringLiteral("ParamPDV"), QStringLiteral("select * from ParamPDV where CodEmpresa = :PCodEmpresa"),
              obrigatoria, [&](const LinhaParametros& l) { LeParamPdv(l, p); });
    leitor.Le(QStringLiteral("ParaFat"), QStringLiteral("select * from ParaFat"), opcional,
              [&](const LinhaParametros& l) { LeParaFat(l, p); });
    leitor.Le(QStringLiteral("ParaCad"), QStringLiteral("select * from ParaCad"), opcional,
              [&](const LinhaParametros& l) { LeParaCad(l, p); });
    // The three choices are reduced to one order, kept in Chave3; Chave1 and Chave2 are not
    // stored.
    leitor.Le(QStringLiteral("ParaPesq"), QStringLiteral("select Chave1, Chave2, Chave3 from ParaPesq"), obrigatoria,
              [&](const LinhaParametros& l) {
                  p.ParaPesq.Chave3 = OrdemPesquisa(l.Texto("Chave1"), l.Texto("Chave2"), l.Texto("Chave3"));
              });
    leitor.Le(QStringLiteral("ParaRec"), QStringLiteral("select * from ParaRec"), obrigatoria,
              [&](const LinhaParametros& l) { LeParaRec(l, p); });
    leitor.Le(QStringLiteral("ParaTlm"), QStringLiteral("select * from ParaTlm"), obrigatoria,
              [&](const LinhaParametros& l) { LeParaTlm(l, p); });
    leitor.Le(QStringLiteral("ParaLiv"), QStringLiteral("select EMITEMAPARESUMO from ParaLiv"), opcional,
              [&](const LinhaParametros& l) { p.ParaLiv.EmiteMapaResumo = l.Flag("EMITEMAPARESUMO"); });
    // Must stay after the ParamEcf step, which loads UsaPosto.
    if (p.ParamEcf.UsaPosto == QLatin1String("S"))
        leitor.Le(QStringLiteral("ParaPosto"), QStringLiteral("select * from ParaPosto"), opcional,
                  [&](const LinhaParametros& l) { LeParaPosto(l, p); });
}
