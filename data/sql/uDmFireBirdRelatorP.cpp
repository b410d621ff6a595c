// The text reports' print settings (table RelatorP): the system printer's font size and
// zoom the operator left in the report preview, under the report's key.
#include "data/sql/uDmFireBird.h"

#include "data/firebird/Conexao.h"

namespace {

// Stores the font size and zoom of one report by updating its row and, when there is none,
// inserting it. The row is found by system, menu option and local configuration, and the same five
// values are bound to both statements, so their parameter names must stay alike. The work is done
// inside the caller's transaction when one is open, otherwise in one of its own.
struct ValoresRelatorP {
    QString sistema, opcaoMenu, configLocal;
    int tamFonteWin, zoom;

    void Define(sql::Consulta& q) const
    {
        q.DefineTexto(QStringLiteral("PSistema"), sistema);
        q.DefineTexto(QStringLiteral("POpcaoMenu"), opcaoMenu);
        q.DefineTexto(QStringLiteral("PConfigLocal"), configLocal);
        q.DefineInteiro(QStringLiteral("PTamFonteWin"), tamFonteWin);
        q.DefineInteiro(QStringLiteral("PZoom"), zoom);
    }
};

} // namespace

void TDmFireBird::GravaConfiguracaoRelatorio(const QString& sistema, const QString& opcaoMenu,
                                             const QString& configLocal, int tamFonteWin, int zoom)
{
    TConexaoSql& con = ConexaoTrabalho();
    // Read before anything starts: only a transaction begun here may be committed or rolled back
    // here.
    const bool propria = !con.EmTransacao();
    if (propria)
        con.IniciaTransacao();
    const ValoresRelatorP valores{sistema, opcaoMenu, configLocal, tamFonteWin, zoom};
    try {
        auto atualiza = CriaQuery(
            QStringLiteral("update RelatorP set TamFonteWin = :PTamFonteWin, Zoom = :PZoom where SISTEMA = :PSistema "
                           "and OPCAOMENU = :POpcaoMenu and CONFIGLOCAL = :PConfigLocal"));
        valores.Define(*atualiza);
        // Zero rows changed means the report has no settings yet.
        if (atualiza->Executa() == 0) {
            auto insere = CriaQuery(
                QStringLiteral("insert into RelatorP (SISTEMA, OPCAOMENU, NUMERORELATORIO, CONFIGLOCAL, TamFonteWin, "
                               "Zoom) values (:PSistema, :POpcaoMenu, '0', :PConfigLocal, :PTamFonteWin, :PZoom)"));
            valores.Define(*insere);
            insere->Executa();
        }
        if (propria)
            con.ConfirmaTransacao();
    } catch (...) {
        if (propria)
            con.DesfazTransacao();
        throw;
    }
}
