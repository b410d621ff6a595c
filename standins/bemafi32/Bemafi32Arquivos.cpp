// Fiscal-memory readings, MFD, CAT 52 and Sintegra files of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "platform/BaseFolder.h"
#include "standins/bemafi32/ArquivosBemafi.h"
#include "standins/bemafi32/ChamadaBemafi.h"
#include "standins/bemafi32/PerfilBemafi.h"
#include "standins/simecf/ArquivosEcf.h"

using bemafi::Chamada;
using bemafi::Destino;
using bemafi::Executa;
using bemafi::LeituraPorData;
using bemafi::LeituraPorReducao;
using bemafi::Texto;
using simecf::Motivo;
using simecf::Recusa;

namespace {

// The file readings go to the library's reply file, C:\Retorno.txt unless the maker keeps
// another place.
QString ArquivoLeituras()
{
    const auto arquivo = bemafi::PerfilAtual().arquivoLeituras;
    return arquivo ? arquivo() : QStringLiteral("C:\\Retorno.txt");
}

// Complete unless the MFD variants' kind argument says "s" (simplified).
bool Simplificada(const char* tipo)
{
    if (!tipo) {
        const auto simplificada = bemafi::PerfilAtual().leituraSimplificada;
        return simplificada && simplificada();
    }
    const QString t = Texto(tipo).trimmed().toLower();
    if (t != QLatin1String("s") && t != QLatin1String("c"))
        throw Recusa(Motivo::Parametro, QStringLiteral("tipo de leitura inválido"));
    return t == QLatin1String("s");
}

void Entrega(Chamada& c, const QStringList& leitura, bemafi::Destino destino)
{
    if (destino == bemafi::Destino::Papel)
        c.ecf.ImprimeLeitura(leitura);
    else
        simecf::GravaTexto(bemafi::CaminhoLocal(ArquivoLeituras()), leitura);
}

} // namespace

namespace bemafi {

int LeituraPorData(const char* funcao, const char* inicio, const char* fim, const char* tipo, Destino destino)
{
    return Executa(funcao, {inicio, fim, tipo}, [&](Chamada& c) {
        Entrega(c,
                c.ecf.LeituraMemoriaFiscal(bemafi::Data(inicio, "data inicial"), bemafi::Data(fim, "data final"),
                                           Simplificada(tipo)),
                destino);
    });
}

int LeituraPorReducao(const char* funcao, const char* inicio, const char* fim, const char* tipo, Destino destino)
{
    return Executa(funcao, {inicio, fim, tipo}, [&](Chamada& c) {
        Entrega(c,
                c.ecf.LeituraMemoriaFiscal(int(bemafi::Inteiro(inicio, "redução inicial")),
                                           int(bemafi::Inteiro(fim, "redução final")), Simplificada(tipo)),
                destino);
    });
}

} // namespace bemafi

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalData)(const char* inicio, const char* fim)
{
    return LeituraPorData(BEMAFI_NOME(LeituraMemoriaFiscalData), inicio, fim, nullptr, Destino::Papel);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalReducao)(const char* inicio, const char* fim)
{
    return LeituraPorReducao(BEMAFI_NOME(LeituraMemoriaFiscalReducao), inicio, fim, nullptr, Destino::Papel);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialData)(const char* inicio, const char* fim)
{
    return LeituraPorData(BEMAFI_NOME(LeituraMemoriaFiscalSerialData), inicio, fim, nullptr, Destino::Arquivo);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialReducao)(const char* inicio, const char* fim)
{
    return LeituraPorReducao(BEMAFI_NOME(LeituraMemoriaFiscalSerialReducao), inicio, fim, nullptr, Destino::Arquivo);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalDataMFD)(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPorData(BEMAFI_NOME(LeituraMemoriaFiscalDataMFD), inicio, fim, tipo, Destino::Papel);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalReducaoMFD)(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPorReducao(BEMAFI_NOME(LeituraMemoriaFiscalReducaoMFD), inicio, fim, tipo, Destino::Papel);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialDataMFD)(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPorData(BEMAFI_NOME(LeituraMemoriaFiscalSerialDataMFD), inicio, fim, tipo, Destino::Arquivo);
}

BEMAFI_API BEMAFI_FUNCAO(LeituraMemoriaFiscalSerialReducaoMFD)(const char* inicio, const char* fim, const char* tipo)
{
    return LeituraPorReducao(BEMAFI_NOME(LeituraMemoriaFiscalSerialReducaoMFD), inicio, fim, tipo, Destino::Arquivo);
}

namespace {

QList<simecf::Documento> Faixa(const simecf::Estado& e, const char* tipo, const char* inicio, const char* fim)
{
    const QString t = Texto(tipo).trimmed();
    if (t == QLatin1String("1"))
        return simecf::DocumentosPorData(e, bemafi::Data(inicio, "data inicial"), bemafi::Data(fim, "data final"));
    if (t == QLatin1String("2"))
        return simecf::DocumentosPorCoo(e, int(bemafi::Inteiro(inicio, "COO inicial")),
                                        int(bemafi::Inteiro(fim, "COO final")));
    throw Recusa(Motivo::Parametro, QStringLiteral("tipo de intervalo inválido: ") + t);
}

// The day's documents from the given MFD download, or from a download of its own beside the
// generated file (named as it + ".mfd") when no MFD file is given.
QList<simecf::Documento> DocumentosCat52(Chamada& c, const QString& arquivoMfd, QDate dia, const QString& gerado)
{
    if (arquivoMfd.trimmed().isEmpty()) {
        const QList<simecf::Documento> docs = simecf::DocumentosPorData(c.estado, dia, dia);
        simecf::GravaTexto(gerado + QStringLiteral(".mfd"), simecf::DownloadMfd(c.estado, docs));
        return docs;
    }
    QList<simecf::Documento> docs;
    for (const simecf::Documento& d : simecf::LeDownloadMfd(simecf::LeTexto(bemafi::CaminhoLocal(arquivoMfd))))
        if (d.emissao.date() == dia)
            docs.append(d);
    return docs;
}

QString GeraCat52(Chamada& c, const char* arquivoMfd, const char* data)
{
    const bemafi::Perfil& perfil = bemafi::PerfilAtual();
    const QDate dia = bemafi::Data(data, "data");
    const QString gerado = perfil.arquivoCat52 ? perfil.arquivoCat52(c.estado, dia)
                                               : plataforma::CaminhoBase(bemafi::NomeCat52(c.estado, dia));
    const QList<simecf::Documento> docs = DocumentosCat52(c, Texto(arquivoMfd), dia, gerado);
    if (docs.isEmpty() && perfil.cat52ExigeMovimento)
        throw Recusa(Motivo::Arquivo, QStringLiteral("sem movimento em ") + dia.toString(QStringLiteral("dd/MM/yyyy")));
    simecf::GravaTexto(gerado, simecf::Cat52(c.estado, docs, dia));
    return gerado;
}

} // namespace

BEMAFI_API BEMAFI_FUNCAO(DownloadMFD)(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                                      const char* usuario)
{
    return Executa(BEMAFI_NOME(DownloadMFD), {arquivo, tipo, inicio, fim, usuario}, [&](Chamada& c) {
        bemafi::Inteiro(usuario, "usuário");
        const QString destino = bemafi::CaminhoLocal(Texto(arquivo));
        simecf::GravaTexto(destino, simecf::DownloadMfd(c.estado, Faixa(c.estado, tipo, inicio, fim)));
    });
}

BEMAFI_API BEMAFI_FUNCAO(FormatoDadosMFD)(const char* origem, const char* destino, const char* formato,
                                          const char* tipo, const char* inicio, const char* fim, const char* usuario)
{
    return Executa(BEMAFI_NOME(FormatoDadosMFD), {origem, destino, formato, tipo, inicio, fim, usuario},
                   [&](Chamada& c) {
                       bemafi::Inteiro(formato, "formato");
                       bemafi::Inteiro(usuario, "usuário");
                       const QList<simecf::Documento> baixados =
                           simecf::LeDownloadMfd(simecf::LeTexto(bemafi::CaminhoLocal(Texto(origem))));
                       const QList<simecf::Documento> faixa = Faixa(c.estado, tipo, inicio, fim);
                       QList<simecf::Documento> docs;
                       for (const simecf::Documento& d : baixados)
                           for (const simecf::Documento& f : faixa)
                               if (f.coo == d.coo)
                                   docs.append(d);
                       simecf::GravaTexto(bemafi::CaminhoLocal(Texto(destino)), simecf::MfdFormatada(c.estado, docs));
                   });
}

BEMAFI_API BEMAFI_FUNCAO(GeraRegistrosCAT52MFD)(const char* arquivoMfd, const char* data)
{
    return Executa(BEMAFI_NOME(GeraRegistrosCAT52MFD), {arquivoMfd, data},
                   [&](Chamada& c) { GeraCat52(c, arquivoMfd, data); });
}

BEMAFI_API BEMAFI_FUNCAO(GeraRegistrosCAT52MFDEx)(const char* arquivoMfd, const char* data, char* gerado)
{
    return Executa(BEMAFI_NOME(GeraRegistrosCAT52MFDEx), {arquivoMfd, data, gerado},
                   [&](Chamada& c) { c.Responde(gerado, GeraCat52(c, arquivoMfd, data)); });
}

BEMAFI_API BEMAFI_FUNCAO(RelatorioSintegraMFD)(int registros, const char* arquivo, const char* mes, const char* ano,
                                               const char* razaoSocial, const char* endereco, const char* numero,
                                               const char* complemento, const char* bairro, const char* cidade,
                                               const char* cep, const char* telefone, const char* fax,
                                               const char* contato)
{
    return Executa(BEMAFI_NOME(RelatorioSintegraMFD),
                   {registros, arquivo, mes, ano, razaoSocial, endereco, numero, complemento, bairro, cidade, cep,
                    telefone, fax, contato},
                   [&](Chamada& c) {
                       simecf::DadosSintegra d;
                       d.mes = int(bemafi::Inteiro(mes, "mês"));
                       d.ano = int(bemafi::Inteiro(ano, "ano"));
                       if (d.ano < 100)
                           d.ano += 2000; // a two-digit year is this century's, as the dates take it
                       if (registros <= 0 || d.mes < 1 || d.mes > 12 || d.ano < 2000 || Texto(cep).trimmed().isEmpty())
                           throw Recusa(Motivo::Parametro, QStringLiteral("argumentos do Sintegra inválidos"));
                       d.razaoSocial = Texto(razaoSocial), d.endereco = Texto(endereco), d.numero = Texto(numero);
                       d.complemento = Texto(complemento), d.bairro = Texto(bairro), d.cidade = Texto(cidade);
                       d.cep = Texto(cep), d.telefone = Texto(telefone), d.fax = Texto(fax), d.contato = Texto(contato);
                       simecf::GravaTexto(bemafi::CaminhoLocal(Texto(arquivo)), simecf::Sintegra(c.estado, d));
                   });
}
