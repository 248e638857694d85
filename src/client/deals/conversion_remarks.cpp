#include "client/deals/conversion_remarks.h"

#include <string_view>

#include "client/deals/trimmed_text.h"
#include "platform/big5.h"

namespace {

void addLine(std::string& block, const char* labelUtf8, const std::string& text) {
  if (text.empty()) return;
  block += "\r\n" + big5(labelUtf8) + text;
}

}  // namespace

std::string saleConversionRemark(const std::string& remark, const SaleOtherData& other) {
  std::string text = remark + "\r\n" + big5("成交其他資料");
  addLine(text, "鎖匙: ", trimmed(other.key));
  addLine(text, "查冊日: ", trimmed(other.checkDate));
  addLine(text, "查冊編號: ", trimmed(other.checkId));
  addLine(text, "地址: ", trimmed(other.ownerAddress));
  addLine(text, "公司: ", trimmed(other.ownerCompany));
  if (!trimmed(other.contact).empty()) text += "\r\n" + big5("聯絡人: ") + other.contact;
  return text;
}

std::string rentConversionRemark(const std::string& remark, const std::string& key) {
  const std::string k = trimmed(key);
  if (k.empty()) return remark;
  return remark + big5("出租其他資料") + "\r\n" + big5("鎖匙: ") + k;
}
