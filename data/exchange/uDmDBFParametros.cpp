// The settings the back office keeps in its own tables, read at the first record of
// Paramet and ParamECF. Columns every version holds are read without a test, so a table
// that lacks one stops the start with the engine's message; the others are read only when
// the table has them.
#include "data/exchange/uDmDBF.h"

#include "core/config/classParamEcf.h"
#include "data/exchange/TabelaAberta.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

namespace {

class Linha {
public:
    explicit Linha(TTabelaAberta& t) : t_(t) {}
    bool Tem(const char* coluna) const { return t_.TemColuna(QLatin1String(coluna)); }
    QString Texto(const char* coluna) const { return t_.Cursor().Valor(QLatin1String(coluna)).toString(); }
    bool Sim(const char* coluna) const { return Texto(coluna) == u"S"; }
    int Inteiro(const char* coluna) const { return Texto(coluna).trimmed().toInt(); }
    double Numero(const char* coluna) const { return t_.Cursor().Valor(QLatin1String(coluna)).toDouble(); }

private:
    TTabelaAberta& t_;
};

QStringList Lista(const QString& texto)
{
    return texto.isEmpty() ? QStringList() : texto.split(u',');
}

void LeParamEcf(const Linha& l, TParamsEcf& params)
{
    TParamTabelaEcf& e = params.ParamEcf;
    TParamTabelaFat& f = params.ParaFat;
    f.ClienteAtrasoNF = l.Texto("ClieAtraso");
    e.ValidarEst = l.Texto("ValidarEst");
    e.AlterarCliente = l.Texto("AlteraClie");
    if (l.Tem("AlteraPraz"))
        e.AlterarPrazo = l.Texto("AlteraPraz");
    if (l.Tem("AlteraDesc"))
        e.AlterarDescAcre = l.Texto("AlteraDesc");
    e.ImpOrcFechado = l.Texto("ImpOrcFech");
    e.LibClieBloqueado = l.Texto("LibCliBloq");
    e.DescontoItem = QStringLiteral("N");
    e.DescontoFinal = l.Texto("DescFinal");
    e.SolicitaVendedor = l.Texto("SolicVend");
    e.ImpDadosCliente = l.Texto("ImpDadClie");
    e.ImpRelGerZ = l.Texto("ImpRelGerZ");
    e.ImpMSGDocAux = l.Texto("MsgDocAux");
    e.EncerramentoRapido = l.Texto("EnceRapido");
    e.FocoQuant = l.Texto("FocoQuant");
    e.TpDocRecPad = QStringLiteral("A");
    e.AtualizaEst = l.Texto("EstOnLine");
    e.HistCliBdServ = QStringLiteral("N");
    e.ImpDocAuxVenda = QStringLiteral("N");
    f.ChecaLimiteCliente = l.Texto("ChecaLimit");
    e.PermiteTrocoCheque = l.Texto("PerTrocoCh");
    e.ContaCxaTrocoCheque = l.Texto("CxaTrocoCh");
    e.UsaPosto = l.Texto("UsaPosto");
    e.GerarCXAPre = l.Texto("GerCxaPre");
    e.MensagemFixa = l.Texto("MensFixa");
    e.MensagemFixa2.clear();
    e.MensagemFixa3.clear();
    e.UsarIcmsPedido = l.Texto("UsaICMSPed");
    e.CondImpCupomVinculado = l.Inteiro("ImpCupVinc");
    e.DadosCupomVinculado = Lista(l.Texto("DadCupVinc"));
    e.ViasCupomVinculado = l.Inteiro("ViaCupVinc");
    e.ImportaPedido = l.Texto("MostBotImp");
    e.ImportaOrcamento = e.ImportaPedido;
    e.RateiaFrete = QStringLiteral("N");
    e.PercDescontoMaximo = l.Numero("PerDescMax");
    params.Tef.USAGERENCDIAL = l.Sim("GerencDial");
    params.Tef.USAGERENCDISC = l.Sim("GerencDisc");
    params.Tef.HIPERTEF = l.Sim("HiperTEF");
    e.SolicitaConfirmacaoPesagem = l.Sim("ConfPesag");
    // dBase names stop at 10 characters: no table can hold this one, so its default stays.
    if (l.Tem("UsarNomeAdmNaFormaPagto"))
        e.UsarNomeAdmNaFormaPagto = l.Sim("UsarNomeAdmNaFormaPagto");
    if (l.Tem("CliConfMan"))
        e.DadosClienteConfigManual = Lista(l.Texto("CliConfMan"));
    e.GrupoCombustivel = QStringLiteral("01");
    e.PortaCDL = l.Inteiro("PortaCDL");
    e.TimeOutCDL = l.Inteiro("TimeOutCDL");
    e.IPCDL = l.Texto("IPCDL");
    e.OperCDL = l.Texto("OperCDL");
    e.SenhaCDL = l.Texto("SenhaCDL");
    e.AcessoCDL = l.Texto("AcessoCDL");
    e.UsaConsCDL = l.Sim("UsaConsCDL");
    e.ImprimeReferencia = l.Texto("ImpRefer");
    e.GravaCliente = l.Texto("GravaClie");
    e.VendedorOperador = l.Sim("VendOper");
    e.CalculaJurosMedio = l.Tem("CalcJurMed") ? l.Texto("CalcJurMed") : QStringLiteral("N");
    e.SolicitaVendedor2 = QStringLiteral("N");
    e.TelefoneContato = l.Texto("FoneContat");
    e.ExigeAberturaDia = l.Sim("AberturDia");

    TParamTabelaPdv& b = params.ParamPDV;
    const QString iden = l.Texto("IdBlCodBar");
    b.IdenBalancaCodBarra = iden.isEmpty() ? QStringLiteral("?") : iden.left(1);
    b.DigsRefCodBarra = l.Texto("DigsRefBar").left(2);
    b.TipoCodBarra = l.Texto("TipoCodBar").left(1);
    b.DigsValorCodBarra = l.Texto("DigsVlrBar").left(2);
    b.DecimaisCodBarra = l.Texto("DecVlrBarr").left(2);
    bool refOk = false;
    bool valorOk = false;
    const int ref = b.DigsRefCodBarra.trimmed().toInt(&refOk);
    const int valor = b.DigsValorCodBarra.trimmed().toInt(&valorOk);
    if (refOk && valorOk)
        b.TamanhoCodBarra = ref + valor + 1;
}

// The release password: the table's when it has the column, else the one set-up wrote
// beside the program. Without either nothing releases (an empty password is no password).
QString SenhaLiberacao(const Linha& paramet)
{
    if (paramet.Tem("SenhaBloq"))
        return paramet.Texto("SenhaBloq");
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    return ini.ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("SENHALIBECF"));
}

void LeParamet(const Linha& l, TParamsEcf& params)
{
    // Outras1 packs the branch at 1-2 and the cash accounts: sales in cash at 4-8, sales
    // on credit at 10-14.
    const QString outras = l.Texto("Outras1");
    params.ParaFat.CtaCxaVdVista = outras.mid(3, 5);
    params.ParaFat.CtaCxaVdPre = outras.mid(3, 5);
    params.ParamEcf.ContaCxaPrazo = outras.mid(9, 5);
    params.ParaCad.ControlaFarmaciaPopular = l.Tem("FarmPopu") && l.Sim("FarmPopu");
    params.ParaCad.SenhaLibECF = SenhaLiberacao(l);
    params.ParamEcf.Carencia = l.Tem("Carencia") ? l.Inteiro("Carencia") : 0;
}

} // namespace

void TDmDBF::CarregaParametros(TParamsEcf& params)
{
    TTabelaAberta* paramEcf = Tabela(QStringLiteral("ParamECF"));
    TTabelaAberta* paramet = Tabela(QStringLiteral("Paramet"));
    if (!paramEcf || !paramet)
        return;
    if (paramEcf->Cursor().Primeiro())
        LeParamEcf(Linha(*paramEcf), params);
    if (paramet->Cursor().Primeiro())
        LeParamet(Linha(*paramet), params);
    params.SetClienteAv(QStringLiteral("99999"));
}
