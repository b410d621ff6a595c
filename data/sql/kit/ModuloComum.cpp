/*
 * Gives the data module's operations their settings, shared routines and column readers.
 * ConfigModulo is the checked way to the settings object and EmpresaModulo goes through it, so
 * both throw when none is installed. The column readers take the row the query stands on and do
 * not move it.
 */
#include "data/sql/kit/ModuloComum.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/firebird/Consulta.h"

#include <stdexcept>

namespace sql {

TParamsEcf& ConfigModulo()
{
    TParamsEcf* p = ParamsEcf();
    if (!p)
        throw std::logic_error("O módulo de dados precisa do objeto de configuração.");
    return *p;
}

const TFuncoesVorpane& FuncoesModulo()
{
    // The context is asked on every call, so routines installed later take over from the fallback.
    if (const TFuncoesVorpane* f = Funcoes())
        return *f;
    static const TFuncoesVorpane doContexto;
    return doContexto;
}

QDate MovimentoImpressora()
{
    return ImpressoraFiscal()->DataMovimento();
}

void Alerta(const QString& texto, int tipo)
{
    MostraMensagem(texto, tipo, mbOk);
}

QString EmpresaModulo()
{
    return ConfigModulo().LocalConfig.CODEMPRESA;
}

QString CodigoCadastro(const QString& codigo, int largura)
{
    // With width 6, "42" becomes "000042".
    return FuncoesModulo().PreencheZeros(codigo, largura).left(largura);
}

// The name is looked up as it stands: a copy per field read would cost more than the read.
QString Texto(const Consulta& q, const char* coluna)
{
    return q.CampoPorNome(QLatin1StringView(coluna)).Texto();
}

double Numero(const Consulta& q, const char* coluna)
{
    return q.CampoPorNome(QLatin1StringView(coluna)).Double();
}

bool Sim(const Consulta& q, const char* coluna)
{
    return Texto(q, coluna) == QLatin1String("S");
}

} // namespace sql
