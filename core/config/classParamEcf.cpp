/*
 * Fills the settings object from the INI files of the base folder, group by group, as it is
 * constructed. LeConfiguracao opens VorpaneECF.Ini and passes the same reader to a chain of
 * helpers, which write into the parameter structures they are given; the printer keys come from
 * VorpaneECFImp.Ini when that file exists. A value that cannot be unscrambled and a malformed tax
 * rate both end in Recusa, which tells the operator and throws ErroConfiguracao.
 * LeSerialImpressora reads the stored serial from disk again at each call and answers with an
 * empty text instead of refusing.
 */
#include "core/config/classParamEcf.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFileInfo>
#include <initializer_list>
#include <utility>

namespace {

const QString IniEcf = QStringLiteral("VorpaneECF.Ini");
const QString IniImpressora = QStringLiteral("VorpaneECFImp.Ini");

// The unscrambling keeps no state: an instance of its own spares the settings a
// dependence on the order in which the process-wide objects are made.
QString DecodificaArmazenado(const QString& armazenado)
{
    // Each character is stored as three digits, so the length divided by three is the number of
    // characters to recover: "066065" has 6 digits and holds the 2 characters of "AB", last one
    // first.
    static const TFuncoesVorpane rotinas;
    return rotinas.DecodificaIni(armazenado, static_cast<int>(armazenado.size() / 3));
}

// A setting the till cannot run with: the operator is told, the start-up ends.
[[noreturn]] void Recusa(const QString& motivo)
{
    const QString texto = motivo + QStringLiteral("\nO programa será encerrado.");
    MostraMensagem(texto, mtErro, mbOk);
    // The exception carries the same text the operator has just seen, as UTF-8. Whoever catches it
    // should not need to show it again.
    throw ErroConfiguracao(texto.toStdString());
}

// One INI file of the base folder, read with the till's conventions.
class LeitorIni {
public:
    explicit LeitorIni(const QString& nomeArquivo) : ini_(plataforma::CaminhoBase(nomeArquivo)) {}

    QString Texto(const QString& secao, const QString& chave, const QString& padrao = {}) const
    {
        return ini_.ReadString(secao, chave, padrao);
    }
    // Tells a key written empty from a missing key, which Texto alone returns alike when no
    // default is given.
    bool Existe(const QString& secao, const QString& chave) const { return ini_.ValueExists(secao, chave); }
    int Inteiro(const QString& secao, const QString& chave, int padrao = 0) const
    {
        return ini_.ReadInteger(secao, chave, padrao);
    }
    // Only the exact texts switch on: "SIM" in LOCALCONFIG, "S" in the other sections.
    bool Sim(const QString& chave) const { return Texto(QStringLiteral("LOCALCONFIG"), chave) == u"SIM"; }
    bool S(const QString& secao, const QString& chave) const { return Texto(secao, chave) == u"S"; }

    // A stored value that is not a scrambled one stops the start-up; the message names
    // the key only, the value may be a password.
    QString Desembaralha(const QString& secao, const QString& chave, const QString& armazenado) const
    {
        try {
            return DecodificaArmazenado(armazenado);
        } catch (const ErroConversao&) {
            // Recusa never returns, which is why this path needs no return value.
            Recusa(QStringLiteral("Valor codificado inválido em %1, seção [%2], chave %3.")
                       .arg(QFileInfo(ini_.Caminho()).fileName(), secao, chave));
        }
    }
    QString Desembaralhado(const QString& secao, const QString& chave, const QString& padrao = {}) const
    {
        return Desembaralha(secao, chave, Texto(secao, chave, padrao));
    }

private:
    plataforma::WinIniFile ini_;
};

bool ExisteIniImpressora()
{
    return QFileInfo::exists(plataforma::CaminhoBase(IniImpressora));
}

using CampoTexto = std::pair<const char*, QString*>;

// Plain text keys of one section, read in the order given.
void LeTextos(const LeitorIni& ini, const QString& secao, std::initializer_list<CampoTexto> campos)
{
    // Each name is paired with the field it fills. The fields are all plain text pointers, so the
    // compiler does not notice a name paired with the wrong field. A missing key leaves its field
    // empty.
    for (const auto& [chave, campo] : campos)
        *campo = ini.Texto(secao, QString::fromLatin1(chave));
}

void LeIdentificacao(const LeitorIni& ini, TParamLocalConfig& c)
{
    const QString s = QStringLiteral("LOCALCONFIG");
    c.UTILIZA_ADS = ini.Sim(QStringLiteral("UTILIZA_ADS"));
    c.CODEMPRESA = ini.Texto(s, QStringLiteral("CODEMPRESA"));
    // A PDV written empty stays empty: zero-filled it would pass for till "00" and key every
    // sale row as such; the data modules refuse it at their start. A file without the key
    // keeps the default, as ever.
    const QString pdv = ini.Texto(s, QStringLiteral("PDV"));
    const bool escritoVazio = pdv.isEmpty() && ini.Existe(s, QStringLiteral("PDV"));
    // "7" becomes "07" and a missing key becomes "00"; a text already longer than two characters
    // is kept whole.
    c.PDV = escritoVazio ? pdv : pdv.rightJustified(2, u'0');
    c.LOG = ini.Sim(QStringLiteral("LOG"));
    c.TERMINALSERVICE = ini.Sim(QStringLiteral("TERMINALSERVICE"));
}

void LeConexoes(const LeitorIni& ini, TParamConexao& local, TParamConexaoServ& servidor)
{
    // The same variable names the section for both connections, so the reads of each one must stay
    // after its own assignment.
    QString s = QStringLiteral("CONEXAO");
    local.DATABASE = ini.Texto(s, QStringLiteral("DATABASE"), QStringLiteral("FIREBIRD"));
    LeTextos(ini, s, {{"CAMINHO", &local.CAMINHO}, {"USER", &local.USER}});
    // The two passwords are the only scrambled values in these sections; CAMINHO and USER are read
    // as they stand.
    local.PASSWORD = ini.Desembaralhado(s, QStringLiteral("PASSWORD"));
    local.TEMPORESPOSTA = ini.Inteiro(s, QStringLiteral("TEMPORESPOSTA"), 5);
    s = QStringLiteral("CONEXAOSERV");
    LeTextos(ini, s, {{"CAMINHO", &servidor.CAMINHO}, {"USER", &servidor.USER}});
    servidor.PASSWORD = ini.Desembaralhado(s, QStringLiteral("PASSWORD"));
    servidor.PRINCIPAL = ini.Texto(s, QStringLiteral("PRINCIPAL"), QStringLiteral("N"));
}

// The serial is held both unscrambled and as stored.
void LeSerial(const LeitorIni& ini, TParamImpressora& p)
{
    const QString s = QStringLiteral("IMPRESSORA");
    // The default "0" is shorter than three digits, so unscrambling it asks for zero characters.
    p.SerialGravado = ini.Texto(s, QStringLiteral("SERIAL"), QStringLiteral("0"));
    // Blanks are trimmed from the unscrambled serial only; SerialGravado keeps the text exactly as
    // the file has it.
    p.SERIAL = ini.Desembaralha(s, QStringLiteral("SERIAL"), p.SerialGravado).trimmed();
}

// The printer keys of VorpaneECF.Ini are stored in the clear, except the serial.
void LeImpressoraEcf(const LeitorIni& ini, TParamImpressora& p)
{
    LeTextos(ini, QStringLiteral("IMPRESSORA"), {{"MARCA", &p.MARCA}, {"MODELO", &p.MODELO}, {"PORTA", &p.PORTA}});
    LeSerial(ini, p);
}

void LeFormatos(const LeitorIni& ini, TParamLocalConfig& c)
{
    const QString s = QStringLiteral("LOCALCONFIG");
    c.TIPOQUANT = ini.Texto(s, QStringLiteral("TIPOQUANT"), QStringLiteral("F"));
    c.TIPODESC = ini.Texto(s, QStringLiteral("TIPODESC"), QStringLiteral("$"));
    // The defaults 3, 3 and "A" for the decimals and TRUNCARRED are those of TParamsFuncoes as
    // well. Keep the two in step, or the rounding routines would get other values before the
    // settings object is installed than after it.
    c.NDECIMAISVALOR = ini.Inteiro(s, QStringLiteral("NDECIMAISVALOR"), 3);
    c.NDECIMAISQUANT = ini.Inteiro(s, QStringLiteral("NDECIMAISQUANT"), 3);
    c.TRUNCARRED = ini.Texto(s, QStringLiteral("TRUNCARRED"), QStringLiteral("A"));
}

void LeImportacao(const LeitorIni& ini, TParamImportacao& i)
{
    LeTextos(ini, QStringLiteral("IMPORTACAO"),
             {{"CODIGOFEEDECF", &i.CODIGOFEEDECF},
              {"PATHDOCAUXVENDA", &i.PATHDOCAUXVENDA},
              {"PATHRELATORIOGERENCIAL", &i.PATHRELATORIOGERENCIAL}});
}

void LeGavetaETotalizadores(const LeitorIni& ini, TParamLocalConfig& c, TParamTotalizadores& t)
{
    QString s = QStringLiteral("LOCALCONFIG");
    c.ABRIRGAVETA = ini.Texto(s, QStringLiteral("ABRIRGAVETA"), QStringLiteral("N"));
    c.GAVETAACOPLADA = ini.Texto(s, QStringLiteral("GAVETAACOPLADA"), QStringLiteral("N"));
    s = QStringLiteral("TOTALIZADORES");
    // The three totaliser codes are cut to two characters here, so a longer text such as "012" is
    // held as "01".
    t.SANGRIA = ini.Texto(s, QStringLiteral("SANGRIA")).left(2);
    t.SUPRIMENTO = ini.Texto(s, QStringLiteral("SUPRIMENTO")).left(2);
    t.AUTENTICACAO = ini.Texto(s, QStringLiteral("AUTENTICACAO")).left(2);
}

void LeTef(const LeitorIni& ini, TParamTef& t)
{
    const QString s = QStringLiteral("TEF");
    t.TIPOTEF = ini.Inteiro(s, QStringLiteral("TIPOTEF"));
    // One copy is the default; the other numbers of this section fall back to 0 when their key is
    // missing.
    t.NUMEROVIAS = ini.Inteiro(s, QStringLiteral("NUMEROVIAS"), 1);
    t.USAGERENCDIAL = ini.S(s, QStringLiteral("USAGERENCDIAL"));
    t.USAGERENCDISC = ini.S(s, QStringLiteral("USAGERENCDISC"));
    t.HIPERTEF = ini.S(s, QStringLiteral("HIPERTEF"));
    t.ESPACOENTRELIN = ini.Inteiro(s, QStringLiteral("ESPACOENTRELIN"));
    t.INTERVALO = ini.Inteiro(s, QStringLiteral("INTERVALO"));
    t.USACONSCHEQUETEF = ini.S(s, QStringLiteral("USACONSCHEQUETEF"));
    t.USAMULTIPLOSCARTOES = ini.S(s, QStringLiteral("USAMULTIPLOSCARTOES"));
}

void LeBalancaECheques(const LeitorIni& ini, TParamBalanca& b, TParamImpCheques& c)
{
    QString s = QStringLiteral("BALANCA");
    // Kept as the text found in the file, while USAIMPCHEQUES below is already reduced to true or
    // false; code that tests this one has to compare the text.
    b.UsaBalancaCheckOut = ini.Texto(s, QStringLiteral("UsaBalancaCheckOut"));
    b.TIPOBALANCA = ini.Inteiro(s, QStringLiteral("TIPOBALANCA"));
    b.PORTABALANCA = ini.Inteiro(s, QStringLiteral("PORTABALANCA"));
    b.VELOCCOMUNICACAO = ini.Inteiro(s, QStringLiteral("VELOCCOMUNICACAO"));
    s = QStringLiteral("IMPCHEQUES");
    c.USAIMPCHEQUES = ini.S(s, QStringLiteral("USAIMPCHEQUES"));
    c.PORTA = ini.Texto(s, QStringLiteral("PORTA"));
}

void LeProjetoTim(const LeitorIni& ini, TParamProjetoTim& p)
{
    const QString s = QStringLiteral("PROJETO_TIM");
    p.EMPRESAURL = ini.Texto(s, QStringLiteral("EMPRESAURL"));
    // Tested after the read so that a key written empty gets "DEFAULT" as well as a missing one.
    if (p.EMPRESAURL.isEmpty())
        p.EMPRESAURL = QStringLiteral("DEFAULT");
    p.PROXY = ini.Texto(s, QStringLiteral("PROXY"));
    p.PORTAPROXY = ini.Inteiro(s, QStringLiteral("PORTAPROXY"));
    p.USUARIOPROXY = ini.Texto(s, QStringLiteral("USUARIOPROXY"));
    p.SENHAPROXY = ini.Texto(s, QStringLiteral("SENHAPROXY"));
    p.SOAP = ini.Texto(s, QStringLiteral("SOAP"));
    // Not a key of its own: a proxy is used exactly when PROXY has a text. ParamsDoContexto passes
    // this on, and SincronizaVendas gives it to the factory of its client.
    p.UsaProxy = !p.PROXY.isEmpty();
}

void LeFarmaciasEDoacoes(const LeitorIni& ini, TParamFarmacias& f, TParamDoacoes& d)
{
    LeTextos(ini, QStringLiteral("FARMACIAS"),
             {{"CAMINHO_AUT_PRE_VENDA", &f.CAMINHO_AUT_PRE_VENDA},
              {"CAMINHO_CONF_PRE_VENDA", &f.CAMINHO_CONF_PRE_VENDA},
              {"CONTACXADOACOES", &f.CONTACXADOACOES}});
    LeTextos(ini, QStringLiteral("DOACOES"),
             {{"CODTOTALNFISCDOACOES", &d.CODTOTALNFISCDOACOES},
              {"DESCNFISCDOACOES", &d.DESCNFISCDOACOES},
              {"CODIGOFORMAPAGDOACOES", &d.CODIGOFORMAPAGDOACOES},
              {"DESCRICAOFORMAPAGDOACOES", &d.DESCRICAOFORMAPAGDOACOES}});
}

void LeDadosAplicativo(const LeitorIni& ini, TParamDadosAplicativo& a)
{
    LeTextos(ini, QStringLiteral("DADOSAPLICATIVO"),
             {{"LAUDO", &a.LAUDO},
              {"CNPJ", &a.CNPJ},
              {"INSCESTADUAL", &a.INSCESTADUAL},
              {"INSCMUNICIPAL", &a.INSCMUNICIPAL},
              {"RAZAOSOCIAL", &a.RAZAOSOCIAL},
              {"ENDERECO", &a.ENDERECO},
              {"BAIRRO", &a.BAIRRO},
              {"CIDADEUF", &a.CIDADEUF},
              {"CEP", &a.CEP},
              {"TELEFONE", &a.TELEFONE},
              {"PESSOACONTATO", &a.PESSOACONTATO},
              {"NOMECOMERCIAL", &a.NOMECOMERCIAL},
              {"VERSAO", &a.VERSAO},
              {"PRINCIPALARQ", &a.PRINCIPALARQ},
              {"MD5", &a.MD5}});
}

void LePosto(const LeitorIni& ini, TParamPosto& p)
{
    const QString s = QStringLiteral("POSTO");
    p.SALAESPERA_TELAPRINCIPAL = ini.S(s, QStringLiteral("SALAESPERA_TELAPRINCIPAL"));
    p.TEMPOATUALIZASTATUS = ini.Inteiro(s, QStringLiteral("TEMPOATUALIZASTATUS"), 7);
}

// The value's fields are cut one "-" at a time: the text before the next "-", then
// everything after it; with no further "-" the field is empty and the last character goes.
QString AntesDoHifen(const QString& resto)
{
    const qsizetype p = resto.indexOf(u'-');
    return p < 0 ? QString() : resto.left(p);
}

void CortaAposHifen(QString& resto)
{
    // Removes the "-" together with the field, so the next field starts at position 0.
    const qsizetype p = resto.indexOf(u'-');
    if (p < 0)
        resto.chop(1);
    else
        resto.remove(0, p + 1);
}

[[noreturn]] void RecusaAliquota(const QString& chave, const QString& valor)
{
    // Unlike Desembaralha, this message quotes the value, since the rates are stored in the clear
    // and the operator needs to see which one is malformed.
    Recusa(QStringLiteral("Alíquota inválida em %1, seção [ALIQUOTAECF], chave %2: \"%3\".").arg(IniEcf, chave, valor));
}

// code "-" rate "-" kind "-" suffix, e.g. "T18-18,00-T-001".
std::unique_ptr<TAliquota> InterpretaAliquota(const QString& chave, const QString& valor)
{
    // For "T18-18,00-T-001" the code is "T18" and "18,00-T-001" remains; the rate is 18 and
    // "T-001" remains; the kind is "T" and "001" remains as the suffix.
    auto aliquota = std::make_unique<TAliquota>();
    QString resto = valor;
    aliquota->SetCodigo(AntesDoHifen(resto));
    CortaAposHifen(resto);
    double taxa = 0;
    // The rate counts only up to a following "-": for "T18-18,00" the text passed on is empty,
    // although digits stand there.
    if (!TentaLeNumeroBr(AntesDoHifen(resto), taxa))
        RecusaAliquota(chave, valor);
    aliquota->SetValor(taxa);
    CortaAposHifen(resto);
    // Kind and suffix are taken by length and not up to a "-", so the kind may be the last field:
    // "T18-18,00-T" gives kind "T" and, once the last character is chopped, an empty suffix.
    aliquota->SetTipo(resto.left(1));
    CortaAposHifen(resto);
    aliquota->SetSufixo(resto.left(3));
    return aliquota;
}

// ALIQ01, ALIQ02, ... up to the first missing or empty key.
void LeAliquotasEcf(const LeitorIni& ini, TColAliquota& aliquotas)
{
    // Emptied first so that a second reading replaces the table instead of adding the same rates
    // again.
    aliquotas.Limpa();
    for (int n = 1;; ++n) {
        // The number is filled to two digits, ALIQ01 to ALIQ99. The keys must follow one another
        // without a gap: when ALIQ03 is missing, ALIQ04 is not read.
        const QString chave = QStringLiteral("ALIQ") + QString::number(n).rightJustified(2, u'0');
        const QString valor = ini.Texto(QStringLiteral("ALIQUOTAECF"), chave);
        if (valor.isEmpty())
            return;
        // The list takes over the entry. When a malformed rate throws, the entries before it are
        // already in the list.
        aliquotas.Adiciona(InterpretaAliquota(chave, valor));
    }
}

} // namespace

TParamsEcf::TParamsEcf()
{
    // A refused setting throws out of the constructor, so no half-filled object comes into being
    // this way.
    LeConfiguracao();
}

void TParamsEcf::LeConfiguracao()
{
    // The groups are written straight into the members. If a later call of this method throws, the
    // groups already read hold new values and the remaining ones still hold the old.
    const LeitorIni ini(IniEcf);
    LeIdentificacao(ini, LocalConfig);
    LeConexoes(ini, Conexao, ConexaoServ);
    // VorpaneECFImp.Ini, when present, replaces every printer key, even those it lacks.
    if (ExisteIniImpressora())
        LeIniImpressora();
    else
        LeImpressoraEcf(ini, Impressora);
    LeFormatos(ini, LocalConfig);
    LeImportacao(ini, Importacao);
    LeGavetaETotalizadores(ini, LocalConfig, Totalizadores);
    LeTef(ini, Tef);
    LocalConfig.SERIALLEITORASWEDA = ini.Inteiro(QStringLiteral("LOCALCONFIG"), QStringLiteral("SERIALLEITORASWEDA"));
    LeBalancaECheques(ini, Balanca, ImpCheques);
    LocalConfig.SLEEPVINCULADO = ini.Inteiro(QStringLiteral("LOCALCONFIG"), QStringLiteral("SLEEPVINCULADO"));
    LeProjetoTim(ini, ProjetoTim);
    LeFarmaciasEDoacoes(ini, Farmacias, Doacoes);
    LeDadosAplicativo(ini, DadosAplicativo);
    LePosto(ini, Posto);
    // The helpers called here leave ParamEcf and ParaWEB untouched; UsaImportacao and
    // GetNomeOperadora depend on those being filled elsewhere.
    LeAliquotasEcf(ini, Aliquotas);
}

void TParamsEcf::LeIniImpressora()
{
    const LeitorIni ini(IniImpressora);
    const QString s = QStringLiteral("IMPRESSORA");
    // Brand, model and port are scrambled in this file but plain in VorpaneECF.Ini, so their
    // values cannot be copied from one file to the other as they stand.
    Impressora.MARCA = ini.Desembaralhado(s, QStringLiteral("MARCA")).trimmed();
    Impressora.MODELO = ini.Desembaralhado(s, QStringLiteral("MODELO")).trimmed();
    Impressora.PORTA = ini.Desembaralhado(s, QStringLiteral("PORTA")).trimmed();
    LeSerial(ini, Impressora);
}

QString TParamsEcf::LeSerialImpressora() const
{
    // The file is chosen by the same rule as in LeConfiguracao. It is opened again and
    // Impressora.SERIAL is not used, so a serial changed on disk since start-up is seen.
    const LeitorIni ini(ExisteIniImpressora() ? IniImpressora : IniEcf);
    try {
        // Calls DecodificaArmazenado directly, because Desembaralha would show a message and throw
        // ErroConfiguracao in the middle of the till's work.
        return DecodificaArmazenado(
                   ini.Texto(QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"), QStringLiteral("0")))
            .trimmed();
    } catch (const ErroConversao&) {
        // Spoilt since start-up: a serial that matches no printer, so the check refuses.
        return {};
    }
}

void TParamsEcf::SetClienteAv(const QString& codigo)
{
    // An empty code stands for eight zeros, so the stored code is not empty once this has been
    // called.
    clienteAv_ = codigo.isEmpty() ? QStringLiteral("00000000") : codigo;
}

bool TParamsEcf::UsaImportacao() const
{
    // One source set to "S" is enough. The comparison is exact, so a lower-case "s" or "SIM" does
    // not count.
    const QString* chaves[] = {&ParamEcf.ImpDocAuxVenda, &ParamEcf.ImportaPedido, &ParamEcf.ImportaComanda,
                               &ParamEcf.ImportaOrcamento};
    for (const QString* chave : chaves) {
        if (*chave == u"S")
            return true;
    }
    return false;
}

QString TParamsEcf::GetNomeOperadora() const
{
    // The upper case applies to the returned copy only; the stored name keeps its own letters.
    return ParaWEB.NomeOperadora.toUpper();
}
