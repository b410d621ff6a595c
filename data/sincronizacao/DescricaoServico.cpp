/*
 * Reads a service description in one pass into services with their ports and a table of SOAP
 * actions per binding, then picks a port and looks up its action. The two are joined by binding
 * name only after the pass, so the order of bindings and services in the text does not matter. A
 * separate scan takes the fault text out of a reply.
 */
#include "data/sincronizacao/DescricaoServico.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QXmlStreamReader>

namespace {

struct Porta {
    QString nome;
    QString binding; // without its prefix
    QString endereco;
};

struct Servico {
    QString nome;
    QList<Porta> portas;
};

// What one reading of the description keeps.
struct Descricao {
    QList<Servico> servicos;
    QHash<QString, QHash<QString, QString>> acoes; // binding -> operation -> soapAction
};

QString SemPrefixo(const QString& nome)
{
    // For "tns:Pedidos" the colon is at 3 and the text from 4 on is kept. Without a colon indexOf
    // gives -1, so mid(0) returns the whole name.
    return nome.mid(nome.indexOf(u':') + 1);
}

[[noreturn]] void Falha(const QString& texto)
{
    throw ErroDescricaoServico(texto.toStdString());
}

// Elements of the description itself; the SOAP binding's elements share their local names
// (soap:binding, soap:operation) and are told apart by their namespace.
bool DaDescricao(const QXmlStreamReader& xml)
{
    return xml.namespaceUri() == u"http://schemas.xmlsoap.org/wsdl/";
}

Descricao Le(const QByteArray& wsdl)
{
    Descricao d;
    QXmlStreamReader xml(wsdl);
    // The binding name is set only between the start and end of a description binding, which keeps
    // the operations of a portType out of the table.
    QString binding, operacao;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // The namespace test is needed because soap:binding also ends with this local name,
            // before the operations are reached; clearing there would lose their actions.
            if (xml.name() == u"binding" && DaDescricao(xml))
                binding.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        const bool daDescricao = DaDescricao(xml);
        if (nome == u"service" && daDescricao) {
            d.servicos.append({a.value(QLatin1String("name")).toString(), {}});
        } else if (nome == u"port" && daDescricao && !d.servicos.isEmpty()) {
            d.servicos.last().portas.append({a.value(QLatin1String("name")).toString(),
                                             SemPrefixo(a.value(QLatin1String("binding")).toString()),
                                             {}});
        } else if (nome == u"address" && !daDescricao && !d.servicos.isEmpty() && !d.servicos.last().portas.isEmpty()) {
            // The address is nested in its port, so it belongs to the last port read.
            d.servicos.last().portas.last().endereco = a.value(QLatin1String("location")).toString();
        } else if (nome == u"binding" && daDescricao) {
            binding = a.value(QLatin1String("name")).toString();
        } else if (nome == u"operation" && !binding.isEmpty()) {
            // The outer operation gives the name and the SOAP one nested in it the action. In
            // binding B, operation Envia holding soapAction "urn:x" stores "urn:x" under B and
            // Envia.
            if (daDescricao)
                operacao = a.value(QLatin1String("name")).toString();
            else
                d.acoes[binding][operacao] = a.value(QLatin1String("soapAction")).toString();
        }
    }
    // atEnd() is also true after a parse error, so the loop ends the same way for broken text and
    // only this test tells them apart.
    if (xml.hasError())
        Falha(QStringLiteral("Descrição do serviço inválida (linha %1)").arg(xml.lineNumber()));
    return d;
}

} // namespace

EnderecoServico LeDescricaoServico(const QByteArray& wsdl, const QString& servico, const QString& porta,
                                   const QString& operacao)
{
    const Descricao d = Le(wsdl);
    for (const Servico& s : d.servicos) {
        if (!servico.isEmpty() && s.nome != servico)
            continue;
        // The first matching service decides: if it lacks the port, the search fails instead of
        // trying a later service, even when the service name was left empty.
        for (const Porta& p : s.portas) {
            if (!porta.isEmpty() && p.nome != porta)
                continue;
            if (p.endereco.isEmpty())
                Falha(QStringLiteral("Porta %1 sem endereço na descrição do serviço").arg(p.nome));
            // A binding or operation not in the table yields an empty action, not an error;
            // ChamaServico then builds one itself.
            return {p.endereco, d.acoes.value(p.binding).value(operacao)};
        }
        Falha(QStringLiteral("Porta %1 não encontrada na descrição do serviço").arg(porta));
    }
    Falha(QStringLiteral("Serviço %1 não encontrado na descrição do serviço").arg(servico));
}

QString TextoFalhaSoap(const QByteArray& resposta)
{
    QXmlStreamReader xml(resposta);
    // Text that is not XML simply ends the loop, and the empty result makes the caller use the
    // status line.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"faultstring")
            return xml.readElementText().trimmed();
    }
    return {};
}
