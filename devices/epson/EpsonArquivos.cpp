// TEpson's read-only side: the last Z's data, the basic software's date, the fiscal-memory
// readings and the files the library writes (Sintegra, MFD data and mirrors, CAT 52).
#include "devices/epson/classEpson.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classEmpresa.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/CamposReducaoZ.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// Shared by the two LeituraMemoriaFiscal methods, which leave the file on disk after reading it.
const QString kRelGeren = QStringLiteral("C:\\RelGeren.txt");
constexpr int kTamanhoBufferLeitura = 1024;

// Kinds of EPSON_RelatorioFiscal_Leitura_MF; to a file adds 12.
enum TipoLeitura { CompletaReducao = 4, CompletaData = 5, SimplificadaReducao = 6, SimplificadaData = 7 };
// Callers pass the plain kind and LeituraParaArquivo adds this, so CompletaData goes out as 5 + 12
// = 17.
constexpr int kParaArquivo = 12;

// 5 March 2024 becomes "05032024"; an invalid date becomes an empty text.
QString Data(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// The 13-character amounts from position 300 on, every 17, joined and cut at the first
// character that is not a digit.
QString SomenteDigitosIniciais(const TBufferResposta& totais)
{
    QString juntos;
    const QString texto = totais.Texto();
    // Positions count from 1, hence the -1. The first amount is characters 300-312, the next
    // 317-329, and the four characters between them are skipped. A full 602-character reply gives
    // 18 pieces, the last starting at 589.
    for (int posicao = 300; posicao < texto.size(); posicao += 17)
        juntos += texto.mid(posicao - 1, 13);
    // Only the leading run of digits is kept. Dropping a bad character and going on would shift
    // each later amount out of its 13-character slot.
    qsizetype fim = 0;
    while (fim < juntos.size() && juntos.at(fim).isDigit())
        ++fim;
    return juntos.left(fim);
}

// Value n (from 1) of the joined rate amounts; none past their end.
std::optional<double> ValorAliquota(const QString& valores, int n)
{
    // For n = 2 this takes indexes 13 to 25. "0000000012345" gives 123.45, the last two digits
    // being cents; a piece cut short by the end of the digits gives none instead of a wrong
    // amount.
    const QString v = valores.mid(13 * (n - 1), 13);
    if (v.size() < 13)
        return std::nullopt;
    return v.toLongLong() / 100.0;
}

} // namespace

// The rate table, the counters, the "T" totals and the last Z's record are required: if one of
// those queries fails the answer is null. The "S" totals come last and are optional.
std::unique_ptr<TDadosReducaoZ> TEpson::RetornaDadosReducaoZ()
{
    TBufferResposta tabela(553);
    if (!TrataRetorno(F().Obter_Tabela_Aliquotas(tabela.Dados())))
        return nullptr;
    TBufferResposta contadores(84);
    if (!TrataRetorno(F().Obter_Contadores(contadores.Dados())))
        return nullptr;
    // Going through a number drops the leading zeros, so "000123" is sent as "123". Both totals
    // queries use this same value and so speak of the same Z.
    const QString crz = QString::number(CampoReducaoZ(contadores, 7, 12).toInt());
    TBufferResposta icms(602);
    if (!TrataRetorno(F().Obter_Total_JornadaEX("T", B(crz).constData(), icms.Dados())))
        return nullptr;

    auto z = std::make_unique<TDadosReducaoZ>();
    QString texto;
    RetornaNumeroSerie(texto);
    z->NumeroSerie = texto.trimmed();
    RetornaNumeroECF(texto);
    z->NumeroEcf = texto.trimmed();
    RetornaDataUltimaReducao(texto);
    z->DataReducao = LeDataBr(texto.trimmed());
    RetornaHoraUltimaReducao(texto);
    z->HoraReducao = texto.trimmed();
    RetornaCRZ(texto);
    // Keeps characters 3 to 6, so "000123" becomes "0123".
    z->CRZ = texto.mid(2, 4).trimmed();
    RetornaCRO(texto);
    z->CRO = texto.trimmed();
    RetornaDataMovimentoUltimaReducao(texto);
    z->DataMovimento = LeDataBr(texto.trimmed());
    // The last Z's own record holds its COO: the files name the Z by it (R02, C405, 60M), so
    // it is not left empty.
    TBufferResposta ultima(1168);
    // A failure here gives up the whole record, including the fields already filled.
    if (!TrataRetorno(F().Obter_Dados_Ultima_RZ(ultima.Dados())))
        return nullptr;
    z->COO = CampoReducaoZ(ultima, 7, 12);
    z->GrandeTotal = ValorReducaoZ(icms, 279, 295);
    // Cancellations, like the discounts below, are the sum of two 12-character fields with one
    // character between them.
    z->Cancelamentos = ValorReducaoZ(icms, 110, 121) + ValorReducaoZ(icms, 123, 134);
    z->Descontos = ValorReducaoZ(icms, 149, 160) + ValorReducaoZ(icms, 162, 173);

    // The table's entries: kind letter, the rate's letter (its place in the printer's
    // table: "a" is 01), its 4 code characters. Each rate keeps that place, sold or not, and
    // the untaxed totals follow the 16 rates.
    QStringList entradas;
    const QString t = tabela.Texto();
    // Entries are 23 characters apart and only their first 6 are used. The limit of 552 allows 24
    // entries, and the length test keeps out a cut entry, so adiciona can read its second
    // character.
    for (int inicio = 0; inicio + 6 <= t.size() && inicio < 552; inicio += 23)
        entradas << t.mid(inicio, 6);
    const auto adiciona = [&](const QString& entrada, double valor) {
        // Entry "Tc1800" gives position 3 and the rate text "T1800"; the letter's case makes no
        // difference.
        const int posicao = entrada.at(1).toLower().unicode() - u'a' + 1;
        AdicionaAliquotaReducaoZ(z->Aliquotas, entrada.left(1).toUpper() + entrada.mid(2, 4), valor, posicao);
    };
    // These three sit side by side in the reply, 13 characters each. They are added before the
    // rates, so their place is given by the constants and not by the order of adding.
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("F"), ValorReducaoZ(icms, 31, 43), kSequenciaSubstituicao);
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("I"), ValorReducaoZ(icms, 44, 56), kSequenciaIsencao);
    AdicionaAliquotaReducaoZ(z->Aliquotas, QStringLiteral("N"), ValorReducaoZ(icms, 57, 69), kSequenciaNaoIncidencia);
    const QString valoresIcms = SomenteDigitosIniciais(icms);
    int n = 0;
    for (const QString& e : entradas) {
        // The nth "T" entry takes the nth amount, which relies on the "T" entries standing first
        // in the table. The first other kind ends the loop, and a rate without an amount is kept
        // at 0.
        if (e.left(1).toUpper() != QLatin1String("T"))
            break;
        adiciona(e, ValorAliquota(valoresIcms, ++n).value_or(0.0));
    }

    TBufferResposta iss(602);
    // The record is already usable here, so a failure returns it without the "S" rates instead of
    // null.
    if (!TrataRetorno(F().Obter_Total_JornadaEX("S", B(crz).constData(), iss.Dados())))
        return z;
    const QString valoresIss = SomenteDigitosIniciais(iss);
    // The count restarts because the "S" reply has its own list of amounts. With entries T, T, S
    // the third entry takes amount 1, not 3; skipped "T" entries do not advance it.
    n = 0;
    for (const QString& e : entradas) {
        const QString tipo = e.left(1).toUpper();
        if (tipo == QLatin1String("T"))
            continue;
        if (tipo != QLatin1String("S"))
            break;
        adiciona(e, ValorAliquota(valoresIss, ++n).value_or(0.0));
    }
    return z;
}

// Readings.

void TEpson::LeituraImpressa(const QString& inicio, const QString& fim, int tipo)
{
    // Comes before the library call here, in LeituraParaArquivo and in DadosMfd; a new reading
    // should keep that order.
    FechaRecebimentoPendente();
    QByteArray buffer(kTamanhoBufferLeitura, '\0');
    int tamanho = 0;
    (void)TrataRetorno(F().RelatorioFiscal_Leitura_MF(B(inicio).constData(), B(fim).constData(), tipo, buffer.data(),
                                                      "", &tamanho, kTamanhoBufferLeitura));
}

// Answers null both when the printer refuses the reading and when the written file cannot be read;
// in the second case the reader's failure text is shown.
std::unique_ptr<QStringList> TEpson::LeituraParaArquivo(const QString& inicio, const QString& fim, int tipo,
                                                        const QString& arquivo, bool apaga)
{
    FechaRecebimentoPendente();
    QByteArray buffer(kTamanhoBufferLeitura, '\0');
    int tamanho = 0;
    if (!TrataRetorno(F().RelatorioFiscal_Leitura_MF(B(inicio).constData(), B(fim).constData(), tipo + kParaArquivo,
                                                     buffer.data(), B(arquivo).constData(), &tamanho,
                                                     kTamanhoBufferLeitura)))
        return nullptr;
    QString falha;
    const std::optional<QStringList> linhas = LeArquivoBiblioteca(arquivo, falha);
    if (!linhas) {
        ExibeMensagem(falha, mtErro, mrOk, mbOk);
        return nullptr;
    }
    // Reached only after the lines are in memory, so a file that could not be read stays on disk.
    if (apaga)
        QFile::remove(CaminhoArquivoBiblioteca(arquivo));
    return std::make_unique<QStringList>(*linhas);
}

// Never answers null: a printed reading and a failed one both give an empty list, so the caller
// cannot tell them apart by the result.
std::unique_ptr<QStringList> TEpson::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                 const QString& reducaoFinal, bool paraArquivo)
{
    if (!paraArquivo) {
        LeituraImpressa(reducaoInicial, reducaoFinal, CompletaReducao);
        return std::make_unique<QStringList>();
    }
    auto linhas = LeituraParaArquivo(reducaoInicial, reducaoFinal, CompletaReducao, kRelGeren, false);
    return linhas ? std::move(linhas) : std::make_unique<QStringList>();
}

std::unique_ptr<QStringList> TEpson::LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                              const QDate& dataFinal)
{
    if (!paraArquivo) {
        LeituraImpressa(Data(dataInicial), Data(dataFinal), CompletaData);
        return std::make_unique<QStringList>();
    }
    auto linhas = LeituraParaArquivo(Data(dataInicial), Data(dataFinal), CompletaData, kRelGeren, false);
    return linhas ? std::move(linhas) : std::make_unique<QStringList>();
}

// Unlike LeituraMemoriaFiscalData, this and the other three Arquivo readings pass a null on to the
// caller when they fail, and remove their file once it is read.
std::unique_ptr<QStringList> TEpson::LeituraSimplificadaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    return LeituraParaArquivo(Data(dataInicial), Data(dataFinal), SimplificadaData,
                              plataforma::CaminhoBase(QStringLiteral("LMFSD.TXT")), true);
}

void TEpson::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    LeituraImpressa(Data(dataInicial), Data(dataFinal), SimplificadaData);
}

// Reduction numbers go to the library just as received; only dates are reformatted on the way.
std::unique_ptr<QStringList> TEpson::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                       const QString& reducaoFinal)
{
    return LeituraParaArquivo(reducaoInicial, reducaoFinal, SimplificadaReducao,
                              plataforma::CaminhoBase(QStringLiteral("LMFSR.TXT")), true);
}

void TEpson::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    LeituraImpressa(reducaoInicial, reducaoFinal, SimplificadaReducao);
}

std::unique_ptr<QStringList> TEpson::LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    return LeituraParaArquivo(Data(dataInicial), Data(dataFinal), CompletaData,
                              plataforma::CaminhoBase(QStringLiteral("LMFCD.TXT")), true);
}

void TEpson::LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal)
{
    LeituraImpressa(Data(dataInicial), Data(dataFinal), CompletaData);
}

std::unique_ptr<QStringList> TEpson::LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                                   const QString& reducaoFinal)
{
    return LeituraParaArquivo(reducaoInicial, reducaoFinal, CompletaReducao,
                              plataforma::CaminhoBase(QStringLiteral("LMFCR.TXT")), true);
}

void TEpson::LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    LeituraImpressa(reducaoInicial, reducaoFinal, CompletaReducao);
}

// The basic software's line is the one before the first "MOEDA" line from the second on
// (without one, the last line but one).
QStringList TEpson::LeituraSoftwareBasico()
{
    const QString hoje = Data(QDate::currentDate());
    const auto linhas = LeituraParaArquivo(hoje, hoje, SimplificadaData,
                                           plataforma::CaminhoBase(QStringLiteral("DataInstalacaoSB.TXT")), true);
    // The fallback below takes the last line but one, so at least two lines are needed.
    if (!linhas || linhas->size() < 2)
        return {};
    // Starting at 1 keeps i - 1 valid. With "MOEDA" at index 4 the line taken is index 3; with
    // none among 10 lines it is index 8.
    qsizetype i = 1;
    while (i < linhas->size() && !linhas->at(i).toUpper().contains(QLatin1String("MOEDA")))
        ++i;
    const QString valor = i < linhas->size() ? linhas->at(i - 1) : linhas->at(linhas->size() - 2);
    // Characters 10-19 are the date and 20-28 the time. A line too short gives empty texts, not an
    // error.
    return {valor.mid(9, 10), valor.mid(19, 9).trimmed()};
}

// Each call runs a whole new reading on the printer, so asking for the date and then the time runs
// two. A failed reading leaves an empty text.
void TEpson::RetornaDataSoftwareBasico(QString& texto)
{
    texto = LeituraSoftwareBasico().value(0);
}

void TEpson::RetornaHoraSoftwareBasico(QString& texto)
{
    texto = LeituraSoftwareBasico().value(1);
}

// Files.

bool TEpson::DadosMfd(const QString& inicio, const QString& fim, int faixa, int reservado, int formato, int reservado2,
                      const QString& prefixo)
{
    // The callers pass faixa 0 with ddMMyyyy dates and 2 with document numbers. The prefix is a
    // path to which the library adds its own ending: "MFD" comes back as MFD_ESP.TXT and "CAT52"
    // as CAT52_CTP.txt, the names the callers then look for.
    FechaRecebimentoPendente();
    return TrataRetorno(F().Obter_Dados_MF_MFD(B(inicio).constData(), B(fim).constData(), faixa, reservado, formato,
                                               reservado2, B(prefixo).constData()));
}

namespace {

// The library's file under the name the caller wants, an old one there replaced.
bool Renomeia(TZuvImp& driver, const QString& arquivo, const QString& destino)
{
    TPassosArquivoFiscal passos;
    // The wanted path is split in two, folder and file name, because GuardaArquivoFiscal takes
    // them separately.
    const QFileInfo alvo(CaminhoArquivoBiblioteca(destino));
    passos.nome = alvo.fileName();
    const TArquivoFiscalGuardado r = GuardaArquivoFiscal(arquivo, alvo.absolutePath(), passos);
    if (!r.ok)
        driver.ExibeMensagem(r.falha, mtErro, mrOk, mbOk);
    return r.ok;
}

} // namespace

bool TEpson::GeraSintegra(int mes, const QString& ano)
{
    // A year that is not a number becomes 0, which QDate does not accept, so it ends at the test
    // below just like month 13, with no message shown.
    const QDate primeiro(ano.toInt(), mes, 1);
    if (!primeiro.isValid())
        return false;
    // Going through the next month finds the last day whatever the length: 1 February 2024 gives 1
    // March, then 29 February.
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    const QString sin = plataforma::CaminhoBase(QStringLiteral("SINTEGRA_SIN.TXT"));
    const QString sintegra = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
    // Old results go first, so a file found after this run was not left by an earlier one.
    QFile::remove(sin);
    QFile::remove(sintegra);
    const TEmpresa* empresa = Empresa();
    const auto e = [&](const QString& (TEmpresa::*campo)() const) {
        // Without a company the fields go out empty instead of following a null pointer.
        return B(empresa ? (empresa->*campo)() : QString());
    };
    // Held in named variables because the call below receives bare pointers into them, which must
    // stay valid until it returns.
    const QByteArray nome = e(&TEmpresa::GetNomeEmpresa), endereco = e(&TEmpresa::GetEndereco);
    const QByteArray bairro = e(&TEmpresa::GetBairro), cidade = e(&TEmpresa::GetCidade);
    const QByteArray cep = e(&TEmpresa::GetCep), estado = e(&TEmpresa::GetEstado);
    // The company's data has to be in place before DadosMfd asks for the file.
    if (!TrataRetorno(F().Config_Dados_Sintegra(nome.constData(), endereco.constData(), " ", " ", bairro.constData(),
                                                cidade.constData(), cep.constData(), estado.constData(), " ", " ",
                                                " ")))
        return false;
    if (!DadosMfd(Data(primeiro), Data(ultimo), 0, 0, 0, 127, plataforma::CaminhoBase(QStringLiteral("SINTEGRA"))))
        return false;
    return Renomeia(*this, sin, sintegra);
}

bool TEpson::GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal)
{
    if (!DadosMfd(Data(dataInicial), Data(dataFinal), 0, 0, 3, 0, plataforma::CaminhoBase(QStringLiteral("CAT52"))))
        return false;
    // Signs the file the call above has just written, so it must stay after the check.
    Funcoes()->AssinaEAD(plataforma::CaminhoBase(QStringLiteral("CAT52_CTP.txt")));
    return true;
}

bool TEpson::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    if (!DadosMfd(Data(dataInicial), Data(dataFinal), 0, 97, 2, 0, plataforma::CaminhoBase(QStringLiteral("MFD"))))
        return false;
    return Renomeia(*this, plataforma::CaminhoBase(QStringLiteral("MFD_ESP.TXT")), arquivo);
}

bool TEpson::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    const TFuncoesVorpane& f = *Funcoes();
    // Document numbers are padded to six digits, as "123" to "000123", and the 2 marks the range
    // as numbers instead of dates.
    if (!DadosMfd(f.PreencheZeros(cooInicial, 6), f.PreencheZeros(cooFinal, 6), 2, 97, 2, 0,
                  plataforma::CaminhoBase(QStringLiteral("MFD"))))
        return false;
    return Renomeia(*this, plataforma::CaminhoBase(QStringLiteral("MFD_ESP.TXT")), arquivo);
}

QString TEpson::NomeArquivoCat52(const QString& serie, const QDate& dia)
{
    static const QString tabela = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 1 to 9 stay digits, 10 is "A", 31 is "V" and 35 is "Z"; anything else gives an empty text,
    // which the test below refuses.
    const auto caractere = [](int n) { return n >= 1 && n <= 35 ? QString(tabela.at(n - 1)) : QString(); };
    const QString d = caractere(dia.day()), m = caractere(dia.month()), a = caractere(dia.year() % 100);
    // The year is tested in full because its last two digits alone would let 2101 pass as 01.
    if (!dia.isValid() || dia.year() < 2001 || dia.year() > 2035 || d.isEmpty() || m.isEmpty() || a.isEmpty())
        return {};
    // A serial ending in 12345 on 15 March 2024 gives "EP012345.F3O": day 15 is F, month 3 stays 3
    // and year 24 is O.
    return QStringLiteral("EP0") + serie.trimmed().right(5) + u'.' + d + m + a;
}

bool TEpson::GeraArquivoCat52(const QString& data)
{
    const QDate dia = LeDataBr(data.trimmed());
    QString serie;
    RetornaNumeroSerie(serie);
    const QString nome = NomeArquivoCat52(serie, dia);
    // Checked before the folder is made or the printer asked for data, so a refused date leaves
    // nothing behind.
    if (nome.isEmpty()) {
        ExibeMensagem(QStringLiteral("Não é possível nomear o arquivo CAT 52 de ") + data.trimmed()
                          + QStringLiteral(": o ano deve estar entre 2001 e 2035."),
                      mtErro, mrOk, mbOk);
        return false;
    }
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    // The library writes straight into this folder, so it must exist before DadosMfd runs;
    // Renomeia then only changes the name within it.
    QDir().mkpath(pasta);
    if (!DadosMfd(Data(dia), Data(dia), 0, 0, 3, 0, QDir(pasta).filePath(QStringLiteral("CAT52"))))
        return false;
    if (!Renomeia(*this, QDir(pasta).filePath(QStringLiteral("CAT52_CTP.txt")), QDir(pasta).filePath(nome)))
        return false;
    MostraMensagem(QStringLiteral("Arquivo gerado no diretório ") + QDir(pasta).filePath(nome), mtInformacao, mbOk);
    return true;
}
