#pragma once
// The SOAP 1.1 envelope that tells the order service that a company has pending orders.
// Both synchronisation clients post it; the service's peers parse it as XML, so the
// company identifier is escaped (a "<" or "&" would otherwise break the whole document).
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Eleven CR LF lines, UTF-8.
QByteArray EnvelopePedidosPendentes(const QString& empresa);

// The namespace of the service's interface and the action of its operation.
inline constexpr const char* kNamespacePedidos = "urn:NotificacaoTIMIntf-INotificacaoTIM";
inline constexpr const char* kOperacaoPedidos = "PEnviaPedidosPendentes";
