// The smaller parameter tables, each in the order its columns are read.
#include "data/sql/kit/LeitoresParametros.h"

#include "core/config/classParamEcf.h"
#include "data/firebird/ErroBanco.h"

namespace {

// The scale bar-code widths must be whole numbers: the label length is derived from them.
int InteiroDoTexto(const QString& texto)
{
    // Outer blanks are accepted, so " 6 " gives 6; an empty text or "6,0" is refused. The error is
    // an ErroBanco because that is the type Leitor::Le catches: it then appears as a failure of
    // the table being read.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw sql::ErroBanco(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return n;
}

} // namespace

// Fills the ParaWEB settings; the table has no company filter, so its first row serves every
// company.
void LeParaWeb(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaWeb& w = p.ParaWEB;
    l.Textos(w, {
                    {"ProdutosChip", &TParamTabelaWeb::ProdutosChip},
                    {"GrupoProdCel", &TParamTabelaWeb::GrupoProdCel},
                    {"GrupoAcessorios", &TParamTabelaWeb::GrupoAcessorios},
                    {"EmpresaReceber", &TParamTabelaWeb::EmpresaReceber},
                });
    // An empty code means the till's own company. The test has to follow the read of
    // EmpresaReceber, and it also covers a table without a row, whose texts read as empty.
    // Splitting the text list here applies the default even if a later column fails.
    if (w.EmpresaReceber.isEmpty())
        w.EmpresaReceber = p.LocalConfig.CODEMPRESA;
    l.Textos(w, {
                    {"NomeOperadora", &TParamTabelaWeb::NomeOperadora},
                    {"UFOperadora", &TParamTabelaWeb::UFOperadora},
                    {"PrecoParcela", &TParamTabelaWeb::PrecoParcela},
                    {"ServPacoteDados", &TParamTabelaWeb::ServPacoteDados},
                    {"GrupoProdModem", &TParamTabelaWeb::GrupoProdModem},
                    {"ServClaroPoc", &TParamTabelaWeb::ServClaroPoc},
                    {"ServPortabilidade", &TParamTabelaWeb::ServPortabilidade},
                    {"TipoVendaServTim", &TParamTabelaWeb::TipoVendaServTim},
                });
    l.Flags(w, {
                   {"InfNumContrato", &TParamTabelaWeb::InfNumContrato},
                   {"GeraRecFinancPDV", &TParamTabelaWeb::GeraRecFinancPDV},
                   {"ServOperEcf", &TParamTabelaWeb::ServOperEcf},
               });
    // Integers are read last, so a failure here leaves the texts and flags above in place.
    w.TamanhoContrato = l.Inteiro("TamanhoContrato");
    w.VenderSerialAntigo = l.Inteiro("VenderSerialAntigo");
}

// Loads the layout of the scale labels. All five columns are read into locals before any field is
// assigned, so a column the table lacks raises its error while ParamPDV is still unchanged.
void LeParamPdv(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaPdv& b = p.ParamPDV;
    // The cuts keep one character for the identifier and the type, and two for the widths and the
    // decimals, whatever the column holds.
    const QString identificador = l.Texto("IdenBalancaCodBarra").left(1);
    const QString tipo = l.Texto("TipoCodBarra").left(1);
    const QString digsRef = l.Texto("DigsRefCodBarra").left(2);
    const QString digsValor = l.Texto("DigsValorCodBarra").left(2);
    const QString decimais = l.Texto("DecimaisCodBarra").left(2);
    // Tested only after the reads, so absent columns are noticed even in an empty table. The early
    // return is needed: the widths would be empty texts, InteiroDoTexto would refuse them, and a
    // till without this row would be asked to end.
    if (l.SemLinha()) {
        b.IdenBalancaCodBarra = QStringLiteral("?"); // no scale labels; the rest keeps its defaults
        return;
    }
    b.IdenBalancaCodBarra = identificador;
    b.TipoCodBarra = tipo;
    b.DigsRefCodBarra = digsRef;
    b.DigsValorCodBarra = digsValor;
    b.DecimaisCodBarra = decimais;
    // Widths "5" and "6" give 5 + 6 + 1 = 12. If either text is not a whole number, the five
    // fields above already hold the new texts while TamanhoCodBarra keeps its former value, and
    // the failure is that of a required table.
    b.TamanhoCodBarra = InteiroDoTexto(digsRef) + InteiroDoTexto(digsValor) + 1;
}

// ParaFat is optional: a column it lacks shows an alert, and the program goes on with the settings
// read up to that point.
void LeParaFat(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaFat& f = p.ParaFat;
    l.Textos(f, {
                    {"ClienteAtrasoNF", &TParamTabelaFat::ClienteAtrasoNF},
                    {"ChecaLimiteCliente", &TParamTabelaFat::ChecaLimiteCliente},
                    {"CtaCxaVdVista", &TParamTabelaFat::CtaCxaVdVista},
                    {"CtaCxaVdPre", &TParamTabelaFat::CtaCxaVdPre},
                    {"ControleSerie", &TParamTabelaFat::ControleSerie},
                    {"ControleGrade", &TParamTabelaFat::ControleGrade},
                    {"ControleLote", &TParamTabelaFat::ControleLote},
                    {"UsaAberturaCaixa", &TParamTabelaFat::UsaAberturaCaixa},
                });
    // Stored through the setter of the settings object and not in ParaFat. DadosFinalizacao reads
    // it back as the order's customer when the day's sales are grouped.
    p.SetClienteAv(l.Texto("ClienteAv"));
    l.Flags(f, {
                   {"PrecoPorFilial", &TParamTabelaFat::PrecoPorFilial},
                   {"ControlaProdutoFracionado", &TParamTabelaFat::ControlaProdutoFracionado},
                   {"UtilizaControleEntrega", &TParamTabelaFat::UtilizaControleEntrega},
               });
    // Fills no setting; it only demands the column, after everything else in the table is loaded.
    l.Exige("ModeloBalancaPDV");
}

// ParaCad is optional too, and its flags come after its texts: a failure among the texts leaves
// all three flags as they were.
void LeParaCad(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaCad& c = p.ParaCad;
    l.Textos(c, {
                    {"SenhaLibECF", &TParamTabelaCad::SenhaLibECF},
                    {"BloqCgcInvCli", &TParamTabelaCad::BloqCgcInvCli},
                    {"CodigoFeed1", &TParamTabelaCad::CodigoFeed1},
                    {"LiquidarDocAVistaRec", &TParamTabelaCad::LiquidarDocAVistaRec},
                    {"CodClienteEmp", &TParamTabelaCad::CodClienteEmp},
                    {"codempresaprod", &TParamTabelaCad::codempresaprod},
                    {"ConvenioFarmPopImp", &TParamTabelaCad::ConvenioFarmPopImp},
                    {"ConvenioFarmacia", &TParamTabelaCad::ConvenioFarmacia},
                });
    l.Flags(c, {
                   {"HabilitaCamposIntegCondPag", &TParamTabelaCad::HabilitaCamposIntegCondPag},
                   {"ControlaFarmaciaPopular", &TParamTabelaCad::ControlaFarmaciaPopular},
                   {"UsaFarmPopImp", &TParamTabelaCad::UsaFarmPopImp},
               });
}

// Read one by one, since the four columns need three different conversions. The table is required,
// so a column it lacks asks the program to end.
void LeParaRec(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaRec& r = p.ParaRec;
    r.OpEntDocRec = l.Texto("OpEntDocRec");
    r.TaxaJuros = l.Numero("TaxaJuros");
    r.CarenciaJuros = l.Numero("CarenciaJuros");
    r.FinancClienteTodasFiliais = l.Flag("FinancClienteTodasFiliais");
}

// The flags come before the two phone limits, which are stored exactly as read.
void LeParaTlm(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaTlm& t = p.ParaTlm;
    l.Flags(t, {
                   {"PermiteVendaSemPlano", &TParamTabelaTlm::PermiteVendaSemPlano},
                   {"PedirMidiaPDV", &TParamTabelaTlm::PedirMidiaPDV},
                   {"IMPRIMEDAVIMPFISCAL", &TParamTabelaTlm::IMPRIMEDAVIMPFISCAL},
               });
    t.LimiteInferiorFone = l.Inteiro("LimiteInferiorFone");
    t.LimiteSuperiorFone = l.Inteiro("LimiteSuperiorFone");
}

// Runs only when ParamEcf has UsaPosto "S"; otherwise ParaPosto keeps the values it was created
// with. The table is optional, so a fuel station without it gets an alert and continues.
void LeParaPosto(const LinhaParametros& l, TParamsEcf& p)
{
    TParamTabelaPosto& t = p.ParaPosto;
    t.CodConvenioCTF = l.Texto("CodConvenioCTF");
    t.ClienteConsumoProprio = l.Texto("ClienteConsumoProprio");
    l.Flags(t, {
                   {"ImpEncMsgPromo", &TParamTabelaPosto::ImpEncMsgPromo},
                   {"UsaConcentrador", &TParamTabelaPosto::UsaConcentrador},
                   {"CorrigeLitragem", &TParamTabelaPosto::CorrigeLitragem},
                   {"ExigeEncAbastManual", &TParamTabelaPosto::ExigeEncAbastManual},
                   {"VisualizaStatusBomba", &TParamTabelaPosto::VisualizaStatusBomba},
               });
}
