<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PlainFile</name>
    <message>
        <source>it is a folder</source>
        <translation>这是一个文件夹</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>这是指向不存在的文件的链接</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, a device or a socket)</source>
        <translation>这不是普通文件（而是管道、设备或套接字）</translation>
    </message>
    <message>
        <source>it cannot be looked at</source>
        <translation>无法查看</translation>
    </message>
</context>
<context>
    <name>IniText</name>
    <message>
        <source>line %1 is neither a key nor a comment</source>
        <translation>第 %1 行既不是键也不是注释</translation>
    </message>
    <message>
        <source>line %1 has a quote that is not closed</source>
        <translation>第 %1 行的引号没有结束</translation>
    </message>
</context>
<context>
    <name>AccessStore</name>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>文件大于 %1 字节</translation>
    </message>
    <message>
        <source>its [%1] group cannot be read: %2</source>
        <translation>无法读取其中的 [%1] 组：%2</translation>
    </message>
    <message>
        <source>its key %1 in [%2] is not a password hash</source>
        <translation>其中 [%2] 组的键 %1 不是口令散列值</translation>
    </message>
    <message>
        <source>only levels 4 and 5 have superuser passwords</source>
        <translation>只有4级和5级有超级用户口令</translation>
    </message>
</context>
<context>
    <name>ValueChanges</name>
    <message>
        <source>refused by the editor</source>
        <translation>被编辑器拒绝</translation>
    </message>
    <message>
        <source>not part of a configuration, which carries 0 here</source>
        <translation>不属于配置，配置中此处为 0</translation>
    </message>
    <message>
        <source>a setting of the QDX7200U/E only</source>
        <translation>仅 QDX7200U/E 有此设置</translation>
    </message>
    <message>
        <source>curve resistances are kept in whole ohms</source>
        <translation>曲线电阻按整欧姆保存</translation>
    </message>
    <message>
        <source>the sender is &quot;Not used&quot;, so its curve is 0</source>
        <translation>传感器为“不使用”，其曲线为 0</translation>
    </message>
    <message>
        <source>0 poles is shown and kept as 4</source>
        <translation>极数 0 显示并保存为 4</translation>
    </message>
    <message>
        <source>the module type is kept as model x 10 + type</source>
        <translation>模块类型按“型号 x 10 + 类型”保存</translation>
    </message>
    <message>
        <source>parameter %1, %2: %3</source>
        <extracomment>One line of the list of values not taken: %1 parameter number, %2 caption, %3 value</extracomment>
        <translation>参数 %1，%2：%3</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>另有 %n 项</numerusform>
        </translation>
    </message>
    <message>
        <source>These values of the file were not taken; their controls keep what they showed before:
%1</source>
        <translation>文件的以下数值未被接受，相应控件保持原来的显示：
%1</translation>
    </message>
    <message>
        <source>These values of the controller were not taken; their controls keep what they showed before:
%1</source>
        <translation>控制器的以下数值未被接受，相应控件保持原来的显示：
%1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
</TS>
